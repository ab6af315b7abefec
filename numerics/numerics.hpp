// Core-group numerics for the compositional suite.
//
// What the programs that judge a core group need from numbers: the eigen analysis of the group's
// variance-covariance matrix (reduction to a tridiagonal form, then the implicit QL iteration that
// yields the eigenvalues in ascending order with their eigenvectors), the solver of the small
// linear system that estimates a specimen's missing measurements from the group, and the
// F distribution in both directions (probability of an F value, and the F value of a
// probability), through which every probability the suite prints passes.
//
// The eigen work is 64-bit throughout; the missing-value system and the F distribution are
// 32-bit, every partial result rounded to 32 bits as it is stored.
//
// The two work areas are owned by the calling program for its whole run and handed in.
#pragma once

namespace numerics {

// Eigen work area: 64-bit, column-major, leading dimension 36.
struct EIGCOM {
  double EIGVAL[36] = {};       // characteristic variances, ascending after TQL2
  double OFFDIA[36] = {};       // subdiagonal of the tridiagonal form; work space of TQL2
  double EIGVEC[36 * 36] = {};  // column j is the characteristic vector of EIGVAL(j)

  // 1-based: EIGVEC(i,j), element i of vector j.
  double& vec(int i, int j) { return EIGVEC[(i - 1) + 36 * (j - 1)]; }
  double vec(int i, int j) const { return EIGVEC[(i - 1) + 36 * (j - 1)]; }
};

// Missing-value system of one specimen: 32-bit, column-major, leading dimension 10.
struct MISCOM {
  // The channel of the owning program's computation resume file (TELMAR 3, MORVANEL 4), fixed
  // for the whole run; ELIMIN writes its failure page there.
  explicit MISCOM(int resume_channel) : channel_(resume_channel) {}

  float MISMAT[10 * 10] = {};
  float MISRHS[10] = {};
  float MISEST[10] = {};

  // 1-based MISMAT(i,j).
  float& mat(int i, int j) { return MISMAT[(i - 1) + 10 * (j - 1)]; }
  int resume_channel() const { return channel_; }

 private:
  int channel_;
};

// Reduces the symmetric matrix A (32-bit, column-major, leading dimension NM, order N) to
// tridiagonal form: the diagonal goes to EIGVAL, the subdiagonal to OFFDIA (OFFDIA(I) between
// rows I-1 and I, OFFDIA(1) = 0), the accumulated transformation to EIGVEC. Only the lower
// triangle of A is read; A is never written. Rows and columns beyond N keep what they held.
// N < 1 (no variate selected) returns at once with EIGCOM untouched.
void TRED2(EIGCOM& eig, int NM, int N, const float* A);

// Characteristic values and vectors of the tridiagonal form TRED2 left in EIGCOM, sorted
// ascending (of equal values the first one found stays in front). IERR = 0 on success;
// IERR = L when value L did not converge in 30 iterations: then nothing is sorted and EIGCOM
// holds what the iteration reached, which the callers use as it is. N <= 1: IERR = 0, EIGCOM
// untouched.
void TQL2(EIGCOM& eig, int N, int& IERR);

// Solves MISMAT * MISEST = -MISRHS for N unknowns by elimination with complete pivoting, in
// 32-bit reals. When the system cannot be solved (a zero pivot, N = 1, or more than the 10
// unknowns the area holds) writes its page on mis.resume_channel() through recordio::io() and
// sets every estimate to 10.0 (all ten of the area when N > 10). N < 1: nothing is done.
void ELIMIN(MISCOM& mis, int N);

// The F distribution with N1 and N2 degrees of freedom, in 32-bit reals; N1 and N2 always
// come back as they were.
//   MODE >= 0: P = the upper-tail probability of F. F < 1 is replaced by 1/F and stays so.
//              F <= 0, N1 <= 0 or N2 <= 0: P = 1.
//   MODE < 0:  F = the value whose upper-tail probability is P (P unchanged).
//              P <= 0, N1 <= 0, N2 <= 0, or a P that no finite F reaches: F = 3.4028235E38
//              (the largest 32-bit value); P > 1: F = 0.
void FTABLE(int MODE, int& N1, int& N2, float& F, float& P);

}  // namespace numerics
