#!/usr/bin/env python3
"""Writes the inputs, answers and purpose of DARNEK's end-to-end cases (expected/ comes from a
run with UPDATE_GOLDEN=1 and is read line by line before it is kept).

    make_cases.py            # all cases below tests/darnek/cases/
"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
cases = os.path.join(here, "cases")


def case(name, purpose, answers, matrix_args=None, matrix_name="trench.mat", extra=None):
    d = os.path.join(cases, name)
    os.makedirs(os.path.join(d, "input"), exist_ok=True)
    with open(os.path.join(d, "purpose"), "w") as f:
        f.write(purpose + "\n")
    with open(os.path.join(d, "answers.txt"), "w") as f:
        for a in answers:
            f.write(a + "\n")
    if matrix_args is not None:
        subprocess.check_call([sys.executable, os.path.join(here, "make_matrix.py"),
                               os.path.join(d, "input", matrix_name)] + matrix_args)
    for fname, text in (extra or {}).items():
        with open(os.path.join(d, "input", fname), "w") as f:
            f.write(text)


# answers: matrix file, dendrogram file, cluster type, matrix type, labelled, scaling, spacing,
# label attachment
def run(cl, mt, lab, sc, sp, la, mat="trench.mat", den="trench.den"):
    return [mat, den, cl, mt, lab, sc, sp, la]


D = ["--n", "12", "--coef", "4", "--seed", "3"]      # Euclidean distances, zero diagonal
S6 = ["--n", "12", "--coef", "6", "--seed", "3"]     # cosines, unit diagonal
S7 = ["--n", "12", "--coef", "7", "--seed", "5"]

case("single_link_depth_aligned", "single link on distances, labelled, scale by depth, single spacing, labels aligned",
     run("1", "1", "y", "1", "1", "1"), D)
case("complete_link_similarity_rank_double",
     "complete link on a similarity matrix, unlabelled, scale by rank, double spacing, labels attached (answer 2)",
     run("2", "2", "n", "2", "2", "2"), S6)
case("average_link_defaults", "every menu answered empty: average link, distance, value, single spacing, attached",
     run("", "", "Y", "", "", ""), D)
case("offdiag_mean_within_similarity", "off-diagonal mean within on similarities, labelled, depth, double, attached",
     run("4", "2", "y", "1", "2", "0"), S7)
case("mean_within_similarity_aligned", "mean within on similarities (CL card 51), unlabelled, rank, single, aligned",
     run("5", "2", "N", "2", "1", "1"), S7)
case("weighted_mean_within_value_double", "weighted mean within on distances, labelled, value, double, aligned",
     run("6", "1", "y", "3", "2", "1"), D)
case("natures_groups_rank_attached", "natures groups on distances (matrix type 0), labelled, rank, single, attached",
     run("7", "0", "y", "2", "1", "2"), D)
case("two_samples", "two samples: one merge, the smallest tree", run("3", "1", "y", "3", "2", "1"),
     ["--n", "2", "--coef", "4", "--seed", "7"])
case("samples_307_labelled",
     "307 labelled samples: the matrix fits, the copy does not (warning), labels read after the clustering",
     run("3", "1", "y", "3", "1", "2"), ["--n", "307", "--coef", "4", "--seed", "11"])
case("samples_308_refused", "308 samples: not enough storage, 50000 cells available and 50050 required; no row read",
     run("3", "1", "y", "3", "1", "2"), ["--n", "308", "--coef", "4", "--header-only"])
case("malformed_menu_answers",
     "malformed and out-of-range answers show the whole menu again; the yes/no question asks again",
     ["trench.mat", "trench.den", "x", "9", "2", "3", "-", "", "q", "", "N", "7", "2", "a", "2", "3", "1"], D)
case("missing_matrix_file", "a matrix file that does not exist: new page, title and first question again",
     ["nosuch.mat", "", "trench.mat", "trench.den", "3", "1", "n", "3", "1", "2"], D)
case("existing_dendrogram_file", "an existing dendrogram file is never overwritten: only its question is asked again",
     ["trench.mat", "old.den", "trench.den", "1", "1", "n", "1", "1", "1"], D,
     extra={"old.den": "an earlier dendrogram\n"})
case("no_elements", "record 2 holds 0 elements: record 3 is still read and no symbol is reported",
     run("3", "1", "y", "3", "1", "2"), D + ["--nelem", "0"])
case("forty_elements", "record 2 holds 40 elements: 36 symbols read and reported, record 4 still the title",
     run("3", "1", "y", "3", "1", "2"), D + ["--nelem", "40"])
case("long_dendrogram_name", "a 30-character dendrogram file name: 24 characters in the console end message",
     run("1", "1", "n", "1", "1", "2", den="north_trench_dendrogram_01.den"), D)
case("console_ends", "the answers end at the labelled question: the failure stop naming the console",
     ["trench.mat", "trench.den", "3", "1"], D)
