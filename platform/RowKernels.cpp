// The row kernels: a rectangle of source rows blended into target rows, one pixel at a time, 8 at a time in
// SSE2 or AVX2 registers, or in the compiler's vectors elsewhere, and the choice of one for each draw.
#include "platform/RowKernels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/Platform.h"

namespace platform {
namespace {

template <int Mode, SourceKind Kind, bool Bright>
void CompositeRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    uint32_t a = 255;
    if constexpr (Kind == SourceKind::kKeyed) {
      if ((s & kRgbMask) == p.key) continue;
    }
    if constexpr (Kind != SourceKind::kOpaque) {
      a = s >> 24;
      if (a == 0) continue;
    }
    uint32_t sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
    if constexpr (Bright) {
      sr = (sr * p.br + 127) / 255;
      sg = (sg * p.bg + 127) / 255;
      sb = (sb * p.bb + 127) / 255;
    }
    if constexpr (Mode != kBlendNone) {
      a = (a * p.param + 127) / 255;
      if (a == 0) continue;
    }
    const uint32_t d = dst[i];
    const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    uint32_t r, g, b;
    if constexpr (Mode == kBlendNone || Mode == kBlendAlpha) {
      if (a == 255) {
        r = sr;
        g = sg;
        b = sb;
      } else {
        const uint32_t ia = 255 - a;
        r = (sr * a + dr * ia + 127) / 255;
        g = (sg * a + dg * ia + 127) / 255;
        b = (sb * a + db * ia + 127) / 255;
      }
    } else if constexpr (Mode == kBlendAdd) {
      r = std::min(255u, dr + (sr * a + 127) / 255);
      g = std::min(255u, dg + (sg * a + 127) / 255);
      b = std::min(255u, db + (sb * a + 127) / 255);
    } else {
      const uint32_t tr = (sr * a + 127) / 255, tg = (sg * a + 127) / 255, tb = (sb * a + 127) / 255;
      r = dr > tr ? dr - tr : 0;
      g = dg > tg ? dg - tg : 0;
      b = db > tb ? db - tb : 0;
    }
    dst[i] = p.targetAlpha | (r << 16) | (g << 8) | b;
  }
}

// The plain copy, and the keyed copy of mostly opaque pictures (tiles), one pixel at a time.
void CopyRowScalar(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  for (int i = 0; i < n; ++i) dst[i] = (src[i] & kRgbMask) | p.targetAlpha;
}

void KeyedCopyRowScalar(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    const uint32_t rgb = s & kRgbMask;
    const uint32_t a = s >> 24;
    if (a == 255) {
      if (rgb != p.key) dst[i] = rgb | p.targetAlpha;
    } else if (a != 0) {
      CompositeRow<kBlendNone, SourceKind::kKeyed, false>(dst + i, src + i, 1, p);
    }
  }
}

#if defined(__GNUC__) && !defined(__clang__)
#define KURUVANE_VECTOR_ROWS 1
// The helpers below are always inlined, so how wide vectors would be passed between functions is moot.
#pragma GCC diagnostic ignored "-Wpsabi"
// Several pixels at a time with the compiler's vector types. Red and blue, and green and alpha, are
// taken apart into 16-bit lanes (0x00RR00BB and 0x00AA00GG per pixel) so that no lane overflows. Every
// step is the integer formula of CompositeRow, so both give the same bits; CompositeRow finishes each
// row. The same code is built 8 wide for machines with AVX2, and 4 wide for processors other than x86
// (x86 without AVX2 takes the SSE2 rows below).
template <int N>
struct Lanes {
  typedef uint32_t U32 __attribute__((vector_size(4 * N)));
  typedef uint16_t U16 __attribute__((vector_size(4 * N)));
};

// (x + 127) / 255 for 0 <= x <= 65152, in every lane.
template <class V>
[[gnu::always_inline]] inline V DivRound255(V x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

template <class V>
[[gnu::always_inline]] inline bool AllZero(V v) {
#if defined(__x86_64__)
  // 8 pixels come only in rows built for AVX2, which tests a whole register at once.
  if constexpr (sizeof(V) == 32) {
    typedef long long Quads __attribute__((vector_size(32)));
    return __builtin_ia32_ptestz256(reinterpret_cast<Quads>(v), reinterpret_cast<Quads>(v)) != 0;
  }
#endif
  uint64_t parts[sizeof(V) / 8];
  std::memcpy(parts, &v, sizeof v);
  uint64_t any = 0;
  for (uint64_t part : parts) any |= part;
  return any == 0;
}

// The source as the blend sees it: opaque pixels forced to alpha 255, keyed pixels to alpha 0.
template <int N, SourceKind Kind>
[[gnu::always_inline]] inline typename Lanes<N>::U32 Prepare(const uint32_t* src, const BlendParams& p) {
  using U32 = typename Lanes<N>::U32;
  U32 s;
  std::memcpy(&s, src, sizeof s);
  if constexpr (Kind == SourceKind::kOpaque) s |= kOpaqueAlpha;
  if constexpr (Kind == SourceKind::kKeyed) s &= ~(reinterpret_cast<U32>((s & kRgbMask) == p.key) & kOpaqueAlpha);
  return s;
}

template <int N, int Mode, bool Bright>
[[gnu::always_inline]] inline void BlendPixels(uint32_t* dst, typename Lanes<N>::U32 s, const BlendParams& p) {
  using U32 = typename Lanes<N>::U32;
  using U16 = typename Lanes<N>::U16;
  constexpr uint32_t kPair = 0x00FF00FFu;
  U32 d;
  std::memcpy(&d, dst, sizeof d);
  U16 sRb = reinterpret_cast<U16>(s & kPair), sGa = reinterpret_cast<U16>((s >> 8) & kPair);
  const U16 dRb = reinterpret_cast<U16>(d & kPair), dGa = reinterpret_cast<U16>((d >> 8) & kPair);
  if constexpr (Bright) {
    const U32 scaleRb = (U32{} + (p.br << 16)) | p.bb, scaleGa = (U32{} + (255u << 16)) | p.bg;  // alpha kept
    sRb = DivRound255(sRb * reinterpret_cast<U16>(scaleRb));
    sGa = DivRound255(sGa * reinterpret_cast<U16>(scaleGa));
  }
  const U32 a = s >> 24;
  U16 a2 = reinterpret_cast<U16>(a | (a << 16));
  // The strength times the alpha stays below 65536, so 16-bit lanes hold it (a cheaper multiply).
  if constexpr (Mode != kBlendNone) a2 = DivRound255(a2 * static_cast<uint16_t>(p.param));
  U16 rb, ga;
  if constexpr (Mode == kBlendNone || Mode == kBlendAlpha) {
    const U16 ia2 = 255 - a2;
    rb = DivRound255(sRb * a2 + dRb * ia2);
    ga = DivRound255(sGa * a2 + dGa * ia2);
  } else {
    const U16 amountRb = DivRound255(sRb * a2), amountGa = DivRound255(sGa * a2);
    const U16 zero = {}, full = zero + 255;
    if constexpr (Mode == kBlendAdd) {
      rb = dRb + amountRb;
      ga = dGa + amountGa;
      rb = rb > full ? full : rb;
      ga = ga > full ? full : ga;
    } else {
      rb = dRb > amountRb ? dRb - amountRb : zero;
      ga = dGa > amountGa ? dGa - amountGa : zero;
    }
  }
  const U32 out = reinterpret_cast<U32>(rb) | ((reinterpret_cast<U32>(ga) & 0xFFu) << 8) | p.targetAlpha;
  std::memcpy(dst, &out, sizeof out);
}

// Each of these blends whole groups of N pixels and returns how many pixels it did; the caller finishes
// the row one pixel at a time.
template <int N, int Mode, SourceKind Kind, bool Bright>
[[gnu::always_inline]] inline int VectorRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  int i = 0;
  for (; i + N <= n; i += N) {
    const typename Lanes<N>::U32 s = Prepare<N, Kind>(src + i, p);
    if constexpr (Kind != SourceKind::kOpaque) {
      if (AllZero(s & kOpaqueAlpha)) continue;  // nothing to draw here
    }
    BlendPixels<N, Mode, Bright>(dst + i, s, p);
  }
  return i;
}

template <int N>
[[gnu::always_inline]] inline int VectorCopyRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  int i = 0;
  for (; i + N <= n; i += N) {
    typename Lanes<N>::U32 s;
    std::memcpy(&s, src + i, sizeof s);
    s = (s & kRgbMask) | p.targetAlpha;
    std::memcpy(dst + i, &s, sizeof s);
  }
  return i;
}

// Fully opaque and fully clear pixels are chosen between without arithmetic; only groups holding a
// partly transparent pixel are blended.
template <int N>
[[gnu::always_inline]] inline int VectorKeyedCopyRow(uint32_t* dst, const uint32_t* src, int n,
                                                     const BlendParams& p) {
  using U32 = typename Lanes<N>::U32;
  int i = 0;
  for (; i + N <= n; i += N) {
    const U32 s = Prepare<N, SourceKind::kKeyed>(src + i, p);
    const U32 alpha = s & kOpaqueAlpha;
    const U32 opaque = reinterpret_cast<U32>(alpha == kOpaqueAlpha);
    const U32 clear = reinterpret_cast<U32>(alpha == 0u);
    if (AllZero(~(opaque | clear))) {
      U32 d;
      std::memcpy(&d, dst + i, sizeof d);
      d = (((s & kRgbMask) | p.targetAlpha) & opaque) | (d & ~opaque);
      std::memcpy(dst + i, &d, sizeof d);
    } else {
      BlendPixels<N, kBlendNone, false>(dst + i, s, p);
    }
  }
  return i;
}

// A rectangle row by row: the vector part of every row, then the pixels left at the rows' ends (the
// same count in every row).
#define KURUVANE_ROWS(vector, scalar)                                                              \
  int done = 0;                                                                                    \
  for (int r = 0; r < rows; ++r) done = vector(dst + r * dstStride, src + r * srcStride, n, p);    \
  if (done < n) {                                                                                  \
    for (int r = 0; r < rows; ++r) scalar(dst + r * dstStride + done, src + r * srcStride + done, n - done, p); \
  }

#if defined(__SSE2__)
// Without AVX2, 8 pixels at a time in two SSE2 registers: the two halves run side by side, a group whose
// 8 pixels are all clear (or, for the keyed copy, all opaque or clear) costs one test, and the clamps
// use the saturating and signed 16-bit operations SSE2 has. Same formulas, same bits as CompositeRow.
struct Sse2Constants {
  __m128i pair = _mm_set1_epi32(0x00FF00FF);
  __m128i alpha = _mm_set1_epi32(static_cast<int>(kOpaqueAlpha));
  __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgbMask));
  __m128i full = _mm_set1_epi16(255);
  __m128i lowByte = _mm_set1_epi32(0xFF);
  __m128i key, targetAlpha, param, scaleRb, scaleGa;
  explicit Sse2Constants(const BlendParams& p)
      : key(_mm_set1_epi32(static_cast<int>(p.key))),
        targetAlpha(_mm_set1_epi32(static_cast<int>(p.targetAlpha))),
        param(_mm_set1_epi32(static_cast<int>(p.param))),
        scaleRb(_mm_set1_epi32(static_cast<int>((p.br << 16) | p.bb))),
        scaleGa(_mm_set1_epi32(static_cast<int>((255u << 16) | p.bg))) {}
};

// (x + 127) / 255 for 0 <= x <= 65152, in every 16-bit lane.
[[gnu::always_inline]] inline __m128i DivRound255Sse2(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

template <SourceKind Kind>
[[gnu::always_inline]] inline __m128i PrepareSse2(const uint32_t* src, const Sse2Constants& c) {
  __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  if constexpr (Kind == SourceKind::kOpaque) s = _mm_or_si128(s, c.alpha);
  if constexpr (Kind == SourceKind::kKeyed) {
    const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(s, c.rgb), c.key);
    s = _mm_andnot_si128(_mm_and_si128(keyed, c.alpha), s);
  }
  return s;
}

template <int Mode, bool Bright>
[[gnu::always_inline]] inline __m128i BlendSse2(__m128i d, __m128i s, const Sse2Constants& c) {
  __m128i sRb = _mm_and_si128(s, c.pair), sGa = _mm_and_si128(_mm_srli_epi32(s, 8), c.pair);
  const __m128i dRb = _mm_and_si128(d, c.pair), dGa = _mm_and_si128(_mm_srli_epi32(d, 8), c.pair);
  if constexpr (Bright) {
    sRb = DivRound255Sse2(_mm_mullo_epi16(sRb, c.scaleRb));
    sGa = DivRound255Sse2(_mm_mullo_epi16(sGa, c.scaleGa));
  }
  __m128i a = _mm_srli_epi32(s, 24);
  if constexpr (Mode != kBlendNone) a = DivRound255Sse2(_mm_mullo_epi16(a, c.param));
  const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  __m128i rb, ga;
  if constexpr (Mode == kBlendNone || Mode == kBlendAlpha) {
    const __m128i ia2 = _mm_sub_epi16(c.full, a2);
    rb = DivRound255Sse2(_mm_add_epi16(_mm_mullo_epi16(sRb, a2), _mm_mullo_epi16(dRb, ia2)));
    ga = DivRound255Sse2(_mm_add_epi16(_mm_mullo_epi16(sGa, a2), _mm_mullo_epi16(dGa, ia2)));
  } else {
    const __m128i amountRb = DivRound255Sse2(_mm_mullo_epi16(sRb, a2));
    const __m128i amountGa = DivRound255Sse2(_mm_mullo_epi16(sGa, a2));
    if constexpr (Mode == kBlendAdd) {
      rb = _mm_min_epi16(_mm_add_epi16(dRb, amountRb), c.full);  // at most 510: signed is fine
      ga = _mm_min_epi16(_mm_add_epi16(dGa, amountGa), c.full);
    } else {
      rb = _mm_subs_epu16(dRb, amountRb);
      ga = _mm_subs_epu16(dGa, amountGa);
    }
  }
  return _mm_or_si128(_mm_or_si128(rb, _mm_slli_epi32(_mm_and_si128(ga, c.lowByte), 8)), c.targetAlpha);
}

[[gnu::always_inline]] inline __m128i Load(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
[[gnu::always_inline]] inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

template <int Mode, SourceKind Kind, bool Bright>
int Sse2Row(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p, const Sse2Constants& c) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i s0 = PrepareSse2<Kind>(src + i, c), s1 = PrepareSse2<Kind>(src + i + 4, c);
    if constexpr (Kind != SourceKind::kOpaque) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i clear = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(s0, c.alpha), zero),
                                          _mm_cmpeq_epi32(_mm_and_si128(s1, c.alpha), zero));
      if (_mm_movemask_epi8(clear) == 0xFFFF) continue;  // nothing to draw here
    }
    Store(dst + i, BlendSse2<Mode, Bright>(Load(dst + i), s0, c));
    Store(dst + i + 4, BlendSse2<Mode, Bright>(Load(dst + i + 4), s1, c));
  }
  return i;
}

int Sse2CopyRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p, const Sse2Constants& c) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    Store(dst + i, _mm_or_si128(_mm_and_si128(Load(src + i), c.rgb), c.targetAlpha));
    Store(dst + i + 4, _mm_or_si128(_mm_and_si128(Load(src + i + 4), c.rgb), c.targetAlpha));
  }
  return i;
}

// Fully opaque and fully clear pixels are chosen between without arithmetic; only groups holding a
// partly transparent pixel are blended.
int Sse2KeyedCopyRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p, const Sse2Constants& c) {
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i s0 = PrepareSse2<SourceKind::kKeyed>(src + i, c);
    const __m128i s1 = PrepareSse2<SourceKind::kKeyed>(src + i + 4, c);
    const __m128i a0 = _mm_and_si128(s0, c.alpha), a1 = _mm_and_si128(s1, c.alpha);
    const __m128i opaque0 = _mm_cmpeq_epi32(a0, c.alpha), opaque1 = _mm_cmpeq_epi32(a1, c.alpha);
    const int opaque = _mm_movemask_epi8(_mm_and_si128(opaque0, opaque1));
    const __m128i out0 = _mm_or_si128(_mm_and_si128(s0, c.rgb), c.targetAlpha);
    const __m128i out1 = _mm_or_si128(_mm_and_si128(s1, c.rgb), c.targetAlpha);
    if (opaque == 0xFFFF) {  // the usual tile: no need to read what is underneath
      Store(dst + i, out0);
      Store(dst + i + 4, out1);
      continue;
    }
    const __m128i either0 = _mm_or_si128(opaque0, _mm_cmpeq_epi32(a0, zero));
    const __m128i either1 = _mm_or_si128(opaque1, _mm_cmpeq_epi32(a1, zero));
    const __m128i d0 = Load(dst + i), d1 = Load(dst + i + 4);
    if (_mm_movemask_epi8(_mm_and_si128(either0, either1)) == 0xFFFF) {
      Store(dst + i, _mm_or_si128(_mm_and_si128(opaque0, out0), _mm_andnot_si128(opaque0, d0)));
      Store(dst + i + 4, _mm_or_si128(_mm_and_si128(opaque1, out1), _mm_andnot_si128(opaque1, d1)));
    } else {
      Store(dst + i, BlendSse2<kBlendNone, false>(d0, s0, c));
      Store(dst + i + 4, BlendSse2<kBlendNone, false>(d1, s1, c));
    }
  }
  return i;
}

// A rectangle row by row: the vector part of every row, then the pixels left at the rows' ends.
#define KURUVANE_SSE2_ROWS(vector, scalar)                                                          \
  const Sse2Constants c(p);                                                                        \
  int done = 0;                                                                                    \
  for (int r = 0; r < rows; ++r) done = vector(dst + r * dstStride, src + r * srcStride, n, p, c); \
  if (done < n) {                                                                                  \
    for (int r = 0; r < rows; ++r) scalar(dst + r * dstStride + done, src + r * srcStride + done, n - done, p); \
  }

template <int Mode, SourceKind Kind, bool Bright>
void NarrowRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows,
                const BlendParams& p) {
  KURUVANE_SSE2_ROWS((Sse2Row<Mode, Kind, Bright>), (CompositeRow<Mode, Kind, Bright>))
}
void NarrowCopyRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows,
                    const BlendParams& p) {
  KURUVANE_SSE2_ROWS(Sse2CopyRow, CopyRowScalar)
}
void NarrowKeyedCopyRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n,
                         int rows, const BlendParams& p) {
  KURUVANE_SSE2_ROWS(Sse2KeyedCopyRow, KeyedCopyRowScalar)
}
#undef KURUVANE_SSE2_ROWS
#else
template <int Mode, SourceKind Kind, bool Bright>
void NarrowRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows,
                const BlendParams& p) {
  KURUVANE_ROWS((VectorRow<4, Mode, Kind, Bright>), (CompositeRow<Mode, Kind, Bright>))
}
void NarrowCopyRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows,
                    const BlendParams& p) {
  KURUVANE_ROWS(VectorCopyRow<4>, CopyRowScalar)
}
void NarrowKeyedCopyRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n,
                         int rows, const BlendParams& p) {
  KURUVANE_ROWS(VectorKeyedCopyRow<4>, KeyedCopyRowScalar)
}
#endif

#if defined(__x86_64__)
#define KURUVANE_WIDE_ROWS 1
#define KURUVANE_WIDE __attribute__((target("avx2")))
// The wide registers are cleared before going back to code built without AVX, which would otherwise
// stall on them.
// The parameters are copied first: the stores cannot alias the copy, so the loops need not read them again.
#define KURUVANE_WIDE_ROWS_OF(vector, scalar)                                                      \
  const BlendParams q = p;                                                                         \
  int done = 0;                                                                                    \
  for (int r = 0; r < rows; ++r) done = vector(dst + r * dstStride, src + r * srcStride, n, q);    \
  __builtin_ia32_vzeroupper();                                                                     \
  if (done < n) {                                                                                  \
    for (int r = 0; r < rows; ++r) scalar(dst + r * dstStride + done, src + r * srcStride + done, n - done, q); \
  }

// 8 pixels at a time, then one group of 4 where the row leaves room for it: narrow cells (20-pixel sprites,
// bullets and their trails) then leave no pixel to the one-at-a-time finish.
template <int Mode, SourceKind Kind, bool Bright>
[[gnu::always_inline]] inline int VectorRow8Then4(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  const int i = VectorRow<8, Mode, Kind, Bright>(dst, src, n, p);
  return i + VectorRow<4, Mode, Kind, Bright>(dst + i, src + i, n - i, p);
}
// The keyed copy 8 pixels at a time in one AVX2 register, told apart by the sign masks of two compares:
// a group all clear (the space around a figure) costs no store, a group all opaque no load of what lies
// underneath; only a group holding a partly transparent pixel is blended.
[[gnu::always_inline]] KURUVANE_WIDE inline int Avx2KeyedCopyRow(uint32_t* dst, const uint32_t* src, int n,
                                                                 const BlendParams& p) {
  const BlendParams q = p;  // a copy the stores cannot alias, so that nothing is read again in the loop
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(kRgbMask));
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kOpaqueAlpha));
  const __m256i key = _mm256_set1_epi32(static_cast<int>(q.key));
  const __m256i targetAlpha = _mm256_set1_epi32(static_cast<int>(q.targetAlpha));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i keyed = _mm256_cmpeq_epi32(_mm256_and_si256(s, rgb), key);
    s = _mm256_andnot_si256(_mm256_and_si256(keyed, alpha), s);  // keyed pixels count as clear
    const __m256i a = _mm256_and_si256(s, alpha);
    const int opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alpha));
    const int clear = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero));
    if ((opaque | clear) != -1) {
      typename Lanes<8>::U32 v;
      std::memcpy(&v, &s, sizeof v);
      BlendPixels<8, kBlendNone, false>(dst + i, v, q);
      continue;
    }
    if (clear == -1) continue;
    const __m256i out = _mm256_or_si256(_mm256_and_si256(s, rgb), targetAlpha);
    __m256i* to = reinterpret_cast<__m256i*>(dst + i);
    if (opaque == -1) {
      _mm256_storeu_si256(to, out);
    } else {
      _mm256_storeu_si256(to, _mm256_blendv_epi8(_mm256_loadu_si256(to), out, _mm256_cmpeq_epi32(a, alpha)));
    }
  }
  return i;
}
[[gnu::always_inline]] KURUVANE_WIDE inline int VectorKeyedCopyRow8Then4(uint32_t* dst, const uint32_t* src, int n,
                                                                         const BlendParams& p) {
  const int i = Avx2KeyedCopyRow(dst, src, n, p);
  return i + VectorKeyedCopyRow<4>(dst + i, src + i, n - i, p);
}

template <int Mode, SourceKind Kind, bool Bright>
KURUVANE_WIDE void WideRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n,
                            int rows, const BlendParams& p) {
  KURUVANE_WIDE_ROWS_OF((VectorRow8Then4<Mode, Kind, Bright>), (CompositeRow<Mode, Kind, Bright>))
}
KURUVANE_WIDE void WideCopyRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n,
                                int rows, const BlendParams& p) {
  KURUVANE_WIDE_ROWS_OF(VectorCopyRow<8>, CopyRowScalar)
}
KURUVANE_WIDE void WideKeyedCopyRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride,
                                     int n, int rows, const BlendParams& p) {
  KURUVANE_WIDE_ROWS_OF(VectorKeyedCopyRow8Then4, KeyedCopyRowScalar)
}
#undef KURUVANE_WIDE_ROWS_OF

bool& WideRowsAllowed() {
  static bool allowed = __builtin_cpu_supports("avx2");
  return allowed;
}
#endif
#endif

#if !defined(KURUVANE_VECTOR_ROWS)
#define KURUVANE_ROWS(scalar) \
  for (int r = 0; r < rows; ++r) scalar(dst + r * dstStride, src + r * srcStride, n, p);
template <int Mode, SourceKind Kind, bool Bright>
void ScalarRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows,
                const BlendParams& p) {
  KURUVANE_ROWS((CompositeRow<Mode, Kind, Bright>))
}
void ScalarCopyRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows,
                    const BlendParams& p) {
  KURUVANE_ROWS(CopyRowScalar)
}
void ScalarKeyedCopyRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n,
                         int rows, const BlendParams& p) {
  KURUVANE_ROWS(KeyedCopyRowScalar)
}
#endif
#undef KURUVANE_ROWS

template <int Mode, SourceKind Kind, bool Bright>
RowFunction RowOf() {
#if defined(KURUVANE_WIDE_ROWS)
  if (WideRowsAllowed()) return &WideRows<Mode, Kind, Bright>;
#endif
#if defined(KURUVANE_VECTOR_ROWS)
  return &NarrowRows<Mode, Kind, Bright>;
#else
  return &ScalarRows<Mode, Kind, Bright>;
#endif
}

RowFunction CopyRowFunction(SourceKind kind) {
  const bool keyed = kind == SourceKind::kKeyed;
#if defined(KURUVANE_WIDE_ROWS)
  if (WideRowsAllowed()) return keyed ? &WideKeyedCopyRows : &WideCopyRows;
#endif
#if defined(KURUVANE_VECTOR_ROWS)
  return keyed ? &NarrowKeyedCopyRows : &NarrowCopyRows;
#else
  return keyed ? &ScalarKeyedCopyRows : &ScalarCopyRows;
#endif
}

template <int Mode, SourceKind Kind>
RowFunction Pick(bool bright) {
  return bright ? RowOf<Mode, Kind, true>() : RowOf<Mode, Kind, false>();
}

template <int Mode>
RowFunction PickKind(SourceKind kind, bool bright) {
  switch (kind) {
    case SourceKind::kOpaque: return Pick<Mode, SourceKind::kOpaque>(bright);
    case SourceKind::kKeyed: return Pick<Mode, SourceKind::kKeyed>(bright);
    default: return Pick<Mode, SourceKind::kAlpha>(bright);
  }
}

}  // namespace

RowFunction PickRow(int mode, SourceKind kind, bool bright) {
  if (mode == kBlendNone && !bright && kind != SourceKind::kAlpha) return CopyRowFunction(kind);
  switch (mode) {
    case kBlendAlpha: return PickKind<kBlendAlpha>(kind, bright);
    case kBlendAdd: return PickKind<kBlendAdd>(kind, bright);
    case kBlendSubtract: return PickKind<kBlendSubtract>(kind, bright);
    default: return PickKind<kBlendNone>(kind, bright);
  }
}

void AllowWideRowKernels(bool allowed) {
#if defined(KURUVANE_WIDE_ROWS)
  WideRowsAllowed() = allowed && __builtin_cpu_supports("avx2");
#else
  (void)allowed;
#endif
}

bool WideRowKernelsAvailable() {
#if defined(KURUVANE_WIDE_ROWS)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace platform
