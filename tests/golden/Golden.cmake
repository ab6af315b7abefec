# add_golden_cases(PROGRAM_TARGET LABEL DIR): one CTest test per case folder below DIR (a folder
# holding answers.txt), found at configure time and labelled by program.
function(add_golden_cases target label dir)
  file(GLOB children LIST_DIRECTORIES true "${dir}/*")
  foreach(child ${children})
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/answers.txt")
      get_filename_component(case "${child}" NAME)
      add_test(NAME golden.${label}.${case}
               COMMAND bash ${CMAKE_SOURCE_DIR}/tests/golden/run_case.sh $<TARGET_FILE:${target}> ${child})
      set_tests_properties(golden.${label}.${case} PROPERTIES LABELS "${label};golden" TIMEOUT 60)
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}")
endfunction()
