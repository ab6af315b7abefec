#!/usr/bin/env python3
"""Writes the answers and input files of the end-to-end cases of GRPDIST and GRPDIST1 (the
expected files come from a run with UPDATE_GOLDEN=1 and are read against the report layout
before they are committed). The values are small decimals chosen so that the standardized
deviations can be worked by hand: exact ties, |d| of exactly 1.0 and 2.0, zero spreads."""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
FMTG = "(2F10.3)"


def group_file(groups):
    """groups: [(name, [(centre, spread), ...]), ...] -> the lines of a group data file."""
    lines = []
    for name, elements in groups:
        lines.append(name)
        lines += ["%10.3f%10.3f" % cs for cs in elements]
    return lines


def sample_file(samples):
    """samples: [(name, [value, ...])] -> one line per sample, (A10,nF10.3)."""
    return ["%-10s" % name + "".join("%10.3f" % v for v in values) for name, values in samples]


def sample_format(ne):
    return "(A10,%dF10.3)" % ne if ne > 0 else "(A10)"


class Case:
    def __init__(self, suite, name, purpose):
        self.dir = os.path.join(HERE, suite, name)
        if os.path.isdir(os.path.join(self.dir, "input")):
            shutil.rmtree(os.path.join(self.dir, "input"))
        os.makedirs(os.path.join(self.dir, "input"), exist_ok=True)
        with open(os.path.join(self.dir, "purpose"), "w") as f:
            f.write(purpose + "\n")

    def file(self, name, lines):
        with open(os.path.join(self.dir, "input", name), "w") as f:
            f.write("".join(line + "\n" for line in lines))

    def answers(self, lines):
        with open(os.path.join(self.dir, "answers.txt"), "w") as f:
            f.write("".join(line + "\n" for line in lines))

    def args(self, words):
        with open(os.path.join(self.dir, "args"), "w") as f:
            f.write("".join(w + "\n" for w in words))


def standard(case, groups, samples, ne, names=("groups.dat", "samples.dat", "report.txt"), counts=None,
             fmtc=None, fmtg=FMTG):
    case.file(names[0], group_file(groups))
    case.file(names[1], sample_file(samples))
    ng, ns = (len(groups), len(samples)) if counts is None else counts[:2]
    if counts is not None:
        ne = counts[2]
    case.answers(list(names) + [str(ng), str(ns), str(ne), fmtc or sample_format(ne), fmtg])


# Five elements; CLAY-C is a copy of CLAY-B, so every sample ties between groups 2 and 3.
CLAY_A = ("CLAY-A", [(10, 2), (20, 4), (30, 3), (40, 5), (50, 10)])
CLAY_B = ("CLAY-B", [(12, 1), (18, 2), (33, 3), (44, 4), (55, 5)])
CLAY_C = ("CLAY-C", CLAY_B[1])
CLAY_D = ("CLAY-D", [(8, 2), (25, 5), (27, 3), (36, 4), (45, 5)])
SAMPLES5 = [
    ("S-ONE", [12, 20, 30, 40, 50]),    # CLAY-A: d = 1, 0, 0, 0, 0 (exactly one spread)
    ("S-TWO", [14, 28, 36, 50, 70]),    # CLAY-A: d = 2 on every element (exactly two spreads)
    ("S-THREE", [12, 18, 33, 44, 55]),  # the centres of CLAY-B and CLAY-C: distance 0 to both
]


def two_element_groups(n):
    # group k: centres 10k and 100 + 5k, spreads k and 2
    return [("GROUP-%02d" % k, [(10 * k, k), (100 + 5 * k, 2)]) for k in range(1, n + 1)]


def grpdist_cases():
    s = "grpdist_cases"
    c = Case(s, "four_groups_ties", "NG 4 in one block, a tie between groups 2 and 3 naming group 2, |d| exactly 1.0 counted within one spread and exactly 2.0 not beyond two, five elements with the empty record after each listing of five")
    standard(c, [CLAY_A, CLAY_B, CLAY_C, CLAY_D], SAMPLES5, 5)

    c = Case(s, "one_group", "NG 1: one block per table, the GROUP RELATIONSHIPS heading with nothing under it, one dilution block with no FOR GROUP line")
    standard(c, [CLAY_A], SAMPLES5[:2], 5)

    c = Case(s, "five_groups_blocks", "NG 5: the tables in two blocks, groups 1-4 and group 5, the nearest group repeated in every block")
    standard(c, two_element_groups(5), [("S-A", [12, 108]), ("S-B", [48, 126])], 2)

    c = Case(s, "eight_groups_blocks", "NG 8: two full blocks of four and no third block")
    standard(c, two_element_groups(8), [("S-A", [12, 108]), ("S-B", [79, 139])], 2)

    g1 = ("WIDE", [(100 + e, 10) for e in range(1, 33)])
    g2 = ("NARROW", [(100 + 2 * e, 4) for e in range(1, 33)])
    c = Case(s, "elements_32", "NE 32: the listings of the group relationships run over six lines of five and begin again for the last two elements")
    standard(c, [g1, g2], [("S-32", [100 + 1.5 * e for e in range(1, 33)])], 32)

    c = Case(s, "zero_spread", "a zero spread: the failure stop naming the element and group, exit 1, nothing written to the report")
    standard(c, [("CLAY-A", CLAY_A[1][:3]), ("FLAT", [(12, 1), (18, 0), (33, 3)])], [("S-ONE", [12, 20, 30])], 3)

    c = Case(s, "zero_centre", "a zero group centre in the dilution factors: the report up to the failed group, then the failure stop, exit 1")
    standard(c, [("NULL-EL", [(0, 1), (18, 2)]), ("PLAIN", [(12, 1), (20, 2)])], [("S-A", [1, 19])], 2)

    c = Case(s, "one_element", "NE 1 with two groups: the dilution standard deviation divides by NE - 1 = 0, failure stop, exit 1")
    standard(c, [("G1", [(10, 1)]), ("G2", [(20, 2)])], [("S-A", [15])], 1)

    c = Case(s, "no_elements", "NE 0 with two groups: the distances are zero, the average distance divides by 0, failure stop, exit 1")
    standard(c, [("G1", []), ("G2", [])], [("S-A", [])], 0)

    c = Case(s, "groups_above_table", "NG 51 is above the table of 50: the failure stop right after the counts, before the record formats are asked and any file is read")
    standard(c, [CLAY_A], SAMPLES5, 5, counts=(51, 3, 5))

    c = Case(s, "elements_above_table", "NE 51 is above the table of 50: the failure stop naming the count and the size")
    standard(c, [CLAY_A], SAMPLES5, 5, counts=(1, 3, 51))

    c = Case(s, "samples_past_end", "three samples asked for, two in the file: the read past the end names the sample data file, channel 1 and record 3, exit 1")
    standard(c, [CLAY_A], SAMPLES5[:2], 5, counts=(1, 3, 5))

    c = Case(s, "groups_past_end", "the group data file ends inside the second group: the read past the end names the group data file and channel 2, exit 1")
    c.file("groups.dat", group_file([CLAY_A, CLAY_B])[:9])
    c.file("samples.dat", sample_file(SAMPLES5))
    c.answers(["groups.dat", "samples.dat", "report.txt", "2", "3", "5", sample_format(5), FMTG])

    c = Case(s, "malformed_number", "a spread that is not a number: the failure stop naming file, channel, record and column, exit 1")
    lines = group_file([CLAY_A])
    lines[3] = "    30.000     3.0x0"
    c.file("groups.dat", lines)
    c.file("samples.dat", sample_file(SAMPLES5))
    c.answers(["groups.dat", "samples.dat", "report.txt", "1", "3", "5", sample_format(5), FMTG])

    c = Case(s, "bad_record_format", "a sample record format that breaks the notation: the failure stop naming the question's format and the column, exit 1")
    standard(c, [CLAY_A], SAMPLES5, 5, fmtc="(A10,5F10.3")

    c = Case(s, "console_ends", "standard input ends at the record-format question: the failure stop naming the console, exit 1")
    c.file("groups.dat", group_file([CLAY_A]))
    c.file("samples.dat", sample_file(SAMPLES5))
    c.answers(["groups.dat", "samples.dat", "report.txt", "1", "3", "5"])

    c = Case(s, "missing_files_zero_counts", "files that do not exist are created empty; NG, NS and NE 0 write the headings only and end normally")
    c.answers(["new-groups.dat", "new-samples.dat", "report.txt", "0", "0", "0", "(A10)", FMTG])

    c = Case(s, "free_form_counts", "counts typed with words around them and an empty line before one: the first integer on the first line that holds something")
    c.file("groups.dat", group_file([CLAY_A, CLAY_B]))
    c.file("samples.dat", sample_file(SAMPLES5))
    c.answers(["groups.dat", "samples.dat", "report.txt", "  groups: 2 of them", "", "3", "n=5,6", sample_format(5), FMTG])

    c = Case(s, "names_from_arguments", "empty file-name answers take the command-line arguments in the order the files are opened; with none left, the missing-name lines and UNIT 9? asked again after an empty answer")
    c.file("groups.dat", group_file([CLAY_A, CLAY_B]))
    c.file("samples.dat", sample_file(SAMPLES5))
    c.args(["groups.dat", "samples.dat"])
    c.answers(["", "", "", "", "report.txt", "2", "3", "5", sample_format(5), FMTG])

    c = Case(s, "report_overwritten", "a report file that exists is used and rewritten from its start, its old longer contents gone")
    standard(c, [CLAY_A, CLAY_B], SAMPLES5[:1], 5)
    c.file("report.txt", ["OLD REPORT LINE %d OF AN EARLIER RUN" % k for k in range(200)])

    c = Case(s, "report_names_group_file", "the report named like the group data file already open on channel 2: the open is refused and the failure stop names the file and channel 9; the group data file is left as it was")
    c.file("groups.dat", group_file([CLAY_A]))
    c.file("samples.dat", sample_file(SAMPLES5))
    c.answers(["groups.dat", "samples.dat", "groups.dat", "1", "3", "5", sample_format(5), FMTG])

    c = Case(s, "long_file_names", "file names of 30 characters are taken whole by the A70 answers")
    standard(c, [CLAY_A], SAMPLES5[:1], 5, names=("groups-file-with-long-name.dat", "sample-file-with-long-name.dat", "report.txt"))

    c = Case(s, "sub_data_file_samples", "the samples read from a sub data file (an empty record, the label and six values, then records of nine blanks and six values), its two trailing records ignored")
    c.file("groups.dat", group_file([("G-A", [(10 + e, 1 + e / 10) for e in range(1, 8)]), ("G-B", [(20 + e, 2) for e in range(1, 8)])]))
    sub = []
    for name, vals in [("SUB-1", [11.5, 12, 13.25, 14, 15, 16, 17.5]), ("SUB-2", [21, 22.5, 23, 24, 25.75, 26, 27])]:
        sub += ["", "%-9s" % name + "".join("%10.4f" % v for v in vals[:6]), " " * 9 + "".join("%10.4f" % v for v in vals[6:])]
    sub += ["     SUB DATA FILE TITLE", "     (7X,A100)"]
    c.file("sub.dat", sub)
    c.answers(["groups.dat", "sub.dat", "report.txt", "2", "2", "7", "(/,A9,6F10.4,/,9X,6F10.4)", FMTG])


def grpdist1_cases():
    s = "grpdist1_cases"
    groups3 = [CLAY_A, CLAY_B, CLAY_D]
    c = Case(s, "three_groups_two_samples", "six pair listings in the order (1,1), (1,2), (1,3), (2,1), (2,2), (2,3) before the CITY BLOCK heading, then tables in one block with a header without empty records")
    standard(c, groups3, SAMPLES5[:2], 5)

    g1 = ("WIDE", [(100 + e, 10) for e in range(1, 31)])
    g2 = ("NARROW", [(100 + 2 * e, 4) for e in range(1, 31)])
    c = Case(s, "elements_30", "NE 30: each pair listing has six lines of five pairs, element numbers in two digits, and the empty record the format ends with")
    standard(c, [g1, g2], [("S-30", [100 + 1.5 * e for e in range(1, 31)])], 30)

    c = Case(s, "ten_groups", "NG 10: every table row holds all ten groups in one record; the header's ten names reach its closing slash, so an empty record follows it")
    standard(c, two_element_groups(10), [("S-A", [12, 108]), ("S-B", [79, 139])], 2)

    c = Case(s, "names_from_arguments", "the first command-line argument goes to the sample data file on channel 2 although the group data file is asked first; the UNIT 9? question for the report")
    c.file("second.dat", group_file([CLAY_A, CLAY_B]))
    c.file("first.dat", sample_file(SAMPLES5[:1]))
    c.args(["first.dat", "second.dat"])
    c.answers(["", "", "", "report.txt", "2", "1", "5", sample_format(5), FMTG])

    c = Case(s, "zero_groups", "NG 0: the one-block tables keep their header and a row per sample whose nearest group name is blank")
    c.file("groups.dat", [])
    c.file("samples.dat", sample_file([("S-A", []), ("S-B", [])]))
    c.answers(["groups.dat", "samples.dat", "report.txt", "0", "2", "0", "(A10)", FMTG])

    c = Case(s, "zero_spread_in_listing", "a zero spread in group 2: the listing of (sample 1, group 1) is written, then the failure stop, exit 1")
    standard(c, [("CLAY-A", CLAY_A[1][:3]), ("FLAT", [(12, 1), (18, 0), (33, 3)])], [("S-ONE", [12, 20, 30]), ("S-TWO", [14, 28, 36])], 3)

    c = Case(s, "long_file_names", "the A25 answer keeps the first 25 characters of a 30-character name: that file does not exist, is created empty, and reading the groups from it on channel 1 runs past its end, exit 1")
    standard(c, [CLAY_A], SAMPLES5[:1], 5, names=("groups-file-with-long-name.dat", "sample-file-with-long-name.dat", "report.txt"))

    c = Case(s, "samples_above_table", "NS 1001 is above GRPDIST1's table of 1000: the failure stop naming the count and the size, exit 1")
    standard(c, groups3, SAMPLES5, 5, counts=(3, 1001, 5))

    c = Case(s, "groups_above_table", "NG 11 is above GRPDIST1's table of 10 (GRPDIST holds 50)")
    standard(c, groups3, SAMPLES5, 5, counts=(11, 3, 5))


if __name__ == "__main__":
    grpdist_cases()
    grpdist1_cases()
