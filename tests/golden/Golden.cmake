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

# add_full_disk_sweep(PROGRAM_TARGET LABEL CASE_DIR FAILURE_STATUS CREATED_TEXT): the case run
# again and again with a growing file-size limit, as a file system filling up part way through;
# every run must end complete or in the failure stop, never with output lost under status 0.
function(add_full_disk_sweep target label case_dir status created)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    return()
  endif()
  get_filename_component(case "${case_dir}" NAME)
  add_test(NAME full_disk.${label}.${case}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/golden/full_disk_sweep.py
                   $<TARGET_FILE:${target}> ${case_dir} ${status} ${created})
  set_tests_properties(full_disk.${label}.${case} PROPERTIES LABELS "${label};golden" TIMEOUT 300)
endfunction()
