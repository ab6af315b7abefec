// The two builds of the group-distance program. GRPDIST and its earlier build GRPDIST1 compute
// the same distances and write the same report records; they differ only in what this struct
// holds: table sizes, the file questions and their order, the channels of the two input files,
// when the files are opened, the pair listing and whether the tables are written in blocks.
#pragma once

#include <array>
#include <string_view>

namespace grpdist {

// The three files of a run.
enum class FileRole { Group, Sample, Report };

struct FileQuestion {
  FileRole role;
  std::string_view question;  // the whole question record, carriage control first
};

struct Build {
  std::string_view program;  // "GRPDIST", "GRPDIST1"
  // Table sizes: the counts typed at the console are held against these.
  int max_groups;
  int max_samples;
  int max_elements;
  // Channels of the group data file, the sample data file and the distance report.
  int group_channel;
  int sample_channel;
  int report_channel;
  // Width of a file-name answer (A70 or A25).
  int name_width;
  // The file questions in the order they are asked.
  std::array<FileQuestion, 3> file_questions;
  // True: each file is opened right after its question. False: all three are asked first and
  // then opened in `open_order`.
  bool open_after_each_question;
  std::array<FileRole, 3> open_order;
  // The listing of every sample-group pair's standardized deviations, ahead of the tables.
  bool pair_listing;
  // Groups per block of the two tables; 0: one block over all groups, with a header that has
  // no empty records before it.
  int groups_per_block;

  int channel_of(FileRole r) const {
    return r == FileRole::Group ? group_channel : r == FileRole::Sample ? sample_channel : report_channel;
  }
};

inline constexpr Build kGrpdist{
    "GRPDIST", 50, 50, 50, 2, 1, 9, 70,
    {{{FileRole::Group, "(' WHAT IS THE NAME OF THE FILE CONTAINING THE',' GROUP DATA ?')"},
      {FileRole::Sample, "(' WHAT IS THE NAME OF THE FILE CONTAINING THE',' SAMPLE DATA ?')"},
      {FileRole::Report, "(' WHAT WILL BE THE NAME OF THE OUTPUT FILE ?')"}}},
    true,
    {FileRole::Group, FileRole::Sample, FileRole::Report},
    false,
    4};

inline constexpr Build kGrpdist1{
    "GRPDIST1", 10, 1000, 30, 1, 2, 9, 25,
    {{{FileRole::Group, "(2X,'WHAT IS THE FILE CONTAINING THE GROUP DATA ?')"},
      {FileRole::Sample, "(2X,'WHAT IS THE SAMPLE CONCENTRATION FILE ?')"},
      {FileRole::Report, "(2X,'WHAT WILL BE THE OUTPUT FILE ?')"}}},
    false,
    // The sample data file is opened first, so an empty answer for it takes the first
    // command-line argument although the group data file is asked for first.
    {FileRole::Sample, FileRole::Group, FileRole::Report},
    true,
    0};

}  // namespace grpdist
