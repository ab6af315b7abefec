#include "darnek/cluster.hpp"

#include <cmath>

namespace darnek {

namespace {

constexpr std::size_t at(std::int32_t one_based) { return static_cast<std::size_t>(one_based - 1); }

// The sizes of one merge, as 32-bit reals: SI of the retired cluster, SJ of the surviving one,
// S of their union, and the per-merge weights and term of the rule.
struct MergeTerms {
  float si = 0, sj = 0, s = 0;
  float wi = 0, wj = 0;  // average link
  float t = 0;           // methods 4 to 7
  float dmin = 0;
};

// The entry of the union (represented by J) and an active cluster L, from the old entries
// D(I,L), D(J,L), the diagonal D(L,L) and the size SL of L. Every operation is rounded to 32 bits,
// left to right as the rule is written.
template <Method M>
inline float updated(const MergeTerms& m, float dil, float djl, float dll, float sl) {
  if constexpr (M == Method::SingleLink) {
    return djl > dil ? dil : djl;
  } else if constexpr (M == Method::CompleteLink) {
    return djl < dil ? dil : djl;
  } else if constexpr (M == Method::AverageLink) {
    return m.wj * djl + m.wi * dil;
  } else if constexpr (M == Method::OffDiagonalMeanWithin) {
    const float sli = sl + m.si, slj = sl + m.sj, sls = sl + m.s;
    return (sli * (sli - 1.0f) * dil + slj * (slj - 1.0f) * djl + m.t - sl * (sl - 1.0f) * dll) /
           (sls * (sls - 1.0f));
  } else if constexpr (M == Method::MeanWithin) {
    const float sli = sl + m.si, slj = sl + m.sj, sls = sl + m.s;
    return (sli * sli * dil + slj * slj * djl + m.t - sl * sl * dll) / (sls * sls);
  } else if constexpr (M == Method::WeightedMeanWithin) {
    return ((sl + m.si) * dil + (sl + m.sj) * djl + m.t - sl * dll) / (sl + m.s);
  } else {
    // Ward's method in the Lance-Williams form, T = S * DMIN (the first of the two written forms).
    (void)dll;
    return ((sl + m.si) * dil + (sl + m.sj) * djl + m.t) / (sl + m.s) - m.dmin;
  }
}

// The per-merge terms of the rule, from the diagonal entries D(I,I) and D(J,J) before the merge.
template <Method M>
inline void merge_terms(MergeTerms& m, float dii, float djj) {
  if constexpr (M == Method::AverageLink) {
    m.wi = m.si / m.s;
    m.wj = m.sj / m.s;
  } else if constexpr (M == Method::OffDiagonalMeanWithin) {
    m.t = m.s * (m.s - 1.0f) * m.dmin - m.si * (m.si - 1.0f) * dii - m.sj * (m.sj - 1.0f) * djj;
  } else if constexpr (M == Method::MeanWithin) {
    m.t = m.s * m.s * m.dmin - m.si * m.si * dii - m.sj * m.sj * djj;
  } else if constexpr (M == Method::WeightedMeanWithin) {
    m.t = m.s * m.dmin - m.si * dii - m.sj * djj;
  } else if constexpr (M == Method::NaturesGroups) {
    m.t = m.s * m.dmin;
  }
}

constexpr bool uses_sizes(Method m) { return number_of(m) >= 3; }
constexpr bool keeps_cluster_value(Method m) { return number_of(m) >= 4 && number_of(m) <= 6; }
constexpr bool raises_bound(Method m) { return number_of(m) >= 5; }

// The packed triangle, read and written through (row, column) with the larger number as the row.
struct Triangle {
  std::span<Cell> d;
  std::span<Cell> rowoff;
  float get(std::int32_t a, std::int32_t b) const {
    if (a < b) std::swap(a, b);
    return d[static_cast<std::size_t>(rowoff[at(a)].integer() + b - 1)].real();
  }
  void set(std::int32_t a, std::int32_t b, float v) {
    if (a < b) std::swap(a, b);
    d[static_cast<std::size_t>(rowoff[at(a)].integer() + b - 1)].set_real(v);
  }
};

template <Method M>
void cluster(std::int32_t n, std::span<Cell> d, std::span<Cell> pairs, std::span<Cell> level, MatrixKind kind,
             std::span<Cell> size, std::span<Cell> rowoff, std::span<Cell> active) {
  // Set up. The active samples are kept as an ascending list of their numbers in the NEXT cells
  // (active[0] is always sample 1); visiting it in order is the walk along the linked list.
  std::int32_t sum = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    size[at(i)].set_integer(1);
    active[at(i)].set_integer(i);
    rowoff[at(i)].set_integer(sum);
    sum += i;
  }
  std::int32_t nactive = n;
  const std::int32_t ntot = rowoff[at(n)].integer() + n;
  Triangle tri{d, rowoff};

  // Sign and bound: similarities are negated so that the closest pair has the smallest entry.
  float big = 0.0f;
  for (std::int32_t p = 0; p < ntot; ++p) {
    Cell& c = d[static_cast<std::size_t>(p)];
    if (kind == MatrixKind::Similarity) c.set_real(-c.real());
    const float a = std::fabs(c.real());
    if (a > big) big = a;
  }
  big = (big + 1.0f) * 1.1f;

  // Pre-adjustment (row 1 is not visited).
  if constexpr (number_of(M) >= 4) {
    for (std::int32_t i = 2; i <= n; ++i) {
      if constexpr (M == Method::OffDiagonalMeanWithin) {
        tri.set(i, i, 0.0f);
      } else {
        const float dii = tri.get(i, i);
        for (std::int32_t j = 1; j < i; ++j) {
          const float avg = (dii + tri.get(j, j)) / 2.0f;
          const float dij = tri.get(i, j);
          if constexpr (M == Method::MeanWithin) tri.set(i, j, (dij + avg) / 2.0f);
          else if constexpr (M == Method::WeightedMeanWithin) tri.set(i, j, dij + avg);
          else tri.set(i, j, dij - avg);
        }
      }
    }
    // The bound was taken before the adjustment, which can lift entries to it or beyond: hold
    // it above every adjusted entry so that every search finds a pair.
    float largest = 0.0f;
    for (std::int32_t p = 0; p < ntot; ++p) {
      const float a = std::fabs(d[static_cast<std::size_t>(p)].real());
      if (a > largest) largest = a;
    }
    const float lifted = (largest + 1.0f) * 1.1f;
    if (lifted > big) big = lifted;
  }

  for (std::int32_t k = 1; k < n; ++k) {
    // Search over the active pairs in storage order. Subtle: the strict "<" keeps the first of
    // equal smallest entries, so ties go to the lowest row, then the lowest column.
    float dmin = big;
    std::int32_t imin = 0, jmin = 0, ipos = 0;
    for (std::int32_t a = 1; a < nactive; ++a) {
      const std::int32_t i = active[at(a + 1)].integer();
      const std::size_t row = static_cast<std::size_t>(rowoff[at(i)].integer() - 1);
      auto entry = [&](std::int32_t b) {
        return d[row + static_cast<std::size_t>(active[static_cast<std::size_t>(b)].integer())].real();
      };
      // First whether the row holds an entry below the smallest so far (four running minima,
      // so that the comparisons do not wait on one another) ...
      float m0 = dmin, m1 = dmin, m2 = dmin, m3 = dmin;
      std::int32_t b = 0;
      for (; b + 4 <= a; b += 4) {
        const float v0 = entry(b), v1 = entry(b + 1), v2 = entry(b + 2), v3 = entry(b + 3);
        m0 = v0 < m0 ? v0 : m0;
        m1 = v1 < m1 ? v1 : m1;
        m2 = v2 < m2 ? v2 : m2;
        m3 = v3 < m3 ? v3 : m3;
      }
      for (; b < a; ++b) {
        const float v = entry(b);
        m0 = v < m0 ? v : m0;
      }
      if (!(m0 < dmin || m1 < dmin || m2 < dmin || m3 < dmin)) continue;
      // ... then, in the few rows that do, the scan in storage order that picks it.
      for (b = 0; b < a; ++b) {
        const float v = entry(b);
        if (v < dmin) {
          dmin = v;
          imin = i;
          jmin = active[static_cast<std::size_t>(b)].integer();
          ipos = a;
        }
      }
    }
    if (imin == 0) {
      // No entry lies below the bound (an entry that is not a number): take the first active pair.
      imin = active[1].integer();
      jmin = 1;
      ipos = 1;
      dmin = tri.get(imin, 1);
    }

    pairs[at(2 * k - 1)].set_integer(imin);
    pairs[at(2 * k)].set_integer(jmin);
    level[at(k)].set_real(kind == MatrixKind::Distance ? dmin : -dmin);

    // Retire the higher number.
    for (std::int32_t a = ipos; a + 1 < nactive; ++a) active[static_cast<std::size_t>(a)] = active[at(a + 2)];
    --nactive;

    MergeTerms m;
    m.dmin = dmin;
    if constexpr (uses_sizes(M)) {
      m.si = static_cast<float>(size[at(imin)].integer());
      m.sj = static_cast<float>(size[at(jmin)].integer());
      m.s = m.sj + m.si;
      size[at(jmin)].set_integer(size[at(jmin)].integer() + size[at(imin)].integer());
      merge_terms<M>(m, tri.get(imin, imin), tri.get(jmin, jmin));
    }
    if constexpr (keeps_cluster_value(M)) tri.set(jmin, jmin, dmin);

    for (std::int32_t a = 0; a < nactive; ++a) {
      const std::int32_t l = active[static_cast<std::size_t>(a)].integer();
      if (l == jmin) continue;
      float sl = 0.0f, dll = 0.0f;
      if constexpr (number_of(M) >= 4) {
        sl = static_cast<float>(size[at(l)].integer());
        dll = tri.get(l, l);
      }
      const float v = updated<M>(m, tri.get(imin, l), tri.get(jmin, l), dll, sl);
      tri.set(jmin, l, v);
      if constexpr (raises_bound(M)) {
        if (v > big) big = v * 1.1f;
      }
    }
  }
}

}  // namespace

void CLSAGG(std::int32_t n, std::span<Cell> d, std::span<Cell> pairs, std::span<Cell> level, Method method,
            MatrixKind kind, std::span<Cell> size, std::span<Cell> rowoff, std::span<Cell> next) {
  switch (method) {
    case Method::SingleLink: return cluster<Method::SingleLink>(n, d, pairs, level, kind, size, rowoff, next);
    case Method::CompleteLink: return cluster<Method::CompleteLink>(n, d, pairs, level, kind, size, rowoff, next);
    case Method::AverageLink: return cluster<Method::AverageLink>(n, d, pairs, level, kind, size, rowoff, next);
    case Method::OffDiagonalMeanWithin:
      return cluster<Method::OffDiagonalMeanWithin>(n, d, pairs, level, kind, size, rowoff, next);
    case Method::MeanWithin: return cluster<Method::MeanWithin>(n, d, pairs, level, kind, size, rowoff, next);
    case Method::WeightedMeanWithin:
      return cluster<Method::WeightedMeanWithin>(n, d, pairs, level, kind, size, rowoff, next);
    case Method::NaturesGroups: return cluster<Method::NaturesGroups>(n, d, pairs, level, kind, size, rowoff, next);
  }
}

}  // namespace darnek
