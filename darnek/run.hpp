// The run of the clustering program: dialogue and deck, the report's opening lines, the matrix
// file's header, the card interpreter and the console end messages.
#pragma once

#include <string_view>

#include "darnek/state.hpp"

namespace darnek {

// Reads records 1 to 3 of the similarity matrix file on the matrix channel: the distance
// measure type and the element symbols.
void read_matrix_header(InterpreterState& state);

// The whole run on the work area; returns normally also after a refusal of the interpreter.
void CLS(WORK& work);

}  // namespace darnek
