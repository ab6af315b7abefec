// The console dialogue of the clustering program and the card deck it writes. The answers are
// not acted on directly: they become control cards and parameter cards in a private deck that
// the interpreter then executes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace darnek {

struct Answers {
  std::string matrix_name = std::string(30, ' ');
  std::string dendrogram_name = std::string(30, ' ');
  std::int32_t ICLTYP = 3;  // cluster type 1 to 7
  std::int32_t IMTYP = 1;   // 0 or 1 distance, 2 similarity
  bool labelled = false;
  std::int32_t ISCTYP = 3;  // scaling 1 depth, 2 rank, 3 value
  std::int32_t ISPTYP = 1;  // spacing 1 single, 2 double
  std::int32_t ILBATT = 0;  // 1 labels aligned at the left margin, 0 attached to the tree
};

// The deck's records, 80 columns each, in the order the dialogue writes them: the title and
// matrix cards, the cluster card, the label card when the samples are labelled, the print
// card and the stop card.
std::vector<std::string> title_and_matrix_cards();
std::vector<std::string> cluster_cards(const Answers& a);
std::vector<std::string> label_cards();
std::vector<std::string> print_and_stop_cards(const Answers& a);
std::vector<std::string> deck(const Answers& a);

// Runs the dialogue: opens the matrix file on channel 9 and the dendrogram file on channel 3
// (asking again until each opens), writes the deck on the card channel as the answers come.
Answers run_dialogue();

}  // namespace darnek
