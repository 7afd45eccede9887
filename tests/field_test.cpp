// field_reduce, evaluate_stage and the sink rule against independent exact arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>

#include "stages/stage.h"

namespace {

__extension__ typedef unsigned __int128 u128;

// Horner in 128-bit arithmetic with one remainder per step: no shared code with
// evaluate_stage, and wide enough that nothing can wrap.
std::uint64_t reference_evaluate(std::uint64_t token, std::uint64_t bit,
                                 const std::uint64_t* coefficients, std::size_t count) {
  const u128 x = 2 * static_cast<u128>(token) + bit;
  u128 value = 0;
  for (std::size_t k = count; k-- > 0;) {
    value = (value * x + coefficients[k]) % FIELD_PRIME;
  }
  return static_cast<std::uint64_t>(value);
}

TEST(FieldReduce, EdgeValues) {
  const struct {
    std::uint64_t value;
    std::uint64_t remainder;
  } cases[] = {
      {0, 0},
      {1, 1},
      {FIELD_PRIME - 1, FIELD_PRIME - 1},
      {FIELD_PRIME, 0},
      {FIELD_PRIME + 1, 1},
      {65536ULL * 65536ULL, 1},  // 2^32 = (2^16)^2 = (-1)^2
      {UINT64_MAX, 0},           // 2^64 - 1 is a multiple of 65537
      {UINT64_MAX - 1, FIELD_PRIME - 1},
      {UINT64_MAX - FIELD_PRIME, 0},
      {131073ULL * 131073ULL, 65536ULL * 65536ULL % FIELD_PRIME},  // the largest x squared
  };
  for (const auto& c : cases) {
    EXPECT_EQ(field_reduce(c.value), c.remainder) << c.value;
  }
}

TEST(FieldReduce, AgreesWithWideRemainderOnRandomValues) {
  std::mt19937_64 random(0x5eed0001);
  for (int i = 0; i < 1000000; ++i) {
    // Spread the inputs over every magnitude, not only near 2^64.
    const std::uint64_t value = random() >> (random() % 64);
    ASSERT_EQ(field_reduce(value),
              static_cast<std::uint64_t>(static_cast<u128>(value) % FIELD_PRIME))
        << value;
  }
}

constexpr std::uint64_t TOKENS[] = {1, 2, 32768, 32769, 65535, 65536};

template <std::size_t N>
void expect_matches_reference(const std::uint64_t (&coefficients)[N], const char* what) {
  for (const std::uint64_t token : TOKENS) {
    for (std::uint64_t bit = 0; bit <= 1; ++bit) {
      ASSERT_EQ(evaluate_stage(token, bit, coefficients),
                reference_evaluate(token, bit, coefficients, N))
          << what << ", degree " << N - 1 << ", token " << token << ", bit " << bit;
    }
  }
}

template <std::size_t N>
void check_degree(std::mt19937_64& random) {
  std::uint64_t coefficients[N];
  for (int list = 0; list < 200; ++list) {
    for (std::uint64_t& c : coefficients) {
      c = random() % FIELD_PRIME;
    }
    coefficients[N - 1] = 1 + random() % (FIELD_PRIME - 1);
    expect_matches_reference(coefficients, "random list");
    for (int i = 0; i < 100; ++i) {
      const std::uint64_t token = 1 + random() % (FIELD_PRIME - 1);
      const std::uint64_t bit = random() & 1;
      ASSERT_EQ(evaluate_stage(token, bit, coefficients),
                reference_evaluate(token, bit, coefficients, N));
    }
  }
  for (std::uint64_t& c : coefficients) {
    c = FIELD_PRIME - 1;
  }
  expect_matches_reference(coefficients, "every coefficient 65536");
  // Zeros below the top, including c_0, c_1 and two in a row: the dropped terms and
  // reductions must not change the result.
  for (std::uint64_t& c : coefficients) {
    c = 1 + random() % (FIELD_PRIME - 1);
  }
  coefficients[0] = 0;
  coefficients[1] = 0;
  coefficients[N / 2] = 0;
  coefficients[N / 2 + 1] = 0;
  coefficients[N - 2] = 0;
  expect_matches_reference(coefficients, "zero coefficients below the top");
}

template <std::size_t... Degree>
void check_odd_degrees(std::mt19937_64& random, std::index_sequence<Degree...>) {
  (check_degree<33 + 2 * Degree + 1>(random), ...);
}

TEST(EvaluateStage, AgreesWithHornerForEveryOddDegree) {
  std::mt19937_64 random(0x5eed0002);
  check_odd_degrees(random, std::make_index_sequence<7>{});
}

TEST(EvaluateStage, UnreducedXGivesTheSameResultAsReducedX) {
  // Tokens above half the prime give x of 65537 or more; x and x - 65537 must agree.
  std::mt19937_64 random(0x5eed0003);
  std::uint64_t coefficients[38];
  for (std::uint64_t& c : coefficients) {
    c = 1 + random() % (FIELD_PRIME - 1);
  }
  // token 65536, bit 1: x = 131073 = 65537 + 65536, the same point as token 32768, bit 0.
  EXPECT_EQ(evaluate_stage(65536, 1, coefficients), evaluate_stage(32768, 0, coefficients));
  // token 32769, bit 0: x = 65538, the same point as x = 1.
  const std::uint64_t at_one = reference_evaluate(0, 1, coefficients, 38);
  EXPECT_EQ(evaluate_stage(32769, 0, coefficients), at_one);
}

TEST(SinkRule, CountsAMatchWithEitherAcceptValueOnce) {
  const struct {
    std::uint64_t result;
    std::int32_t increment;
    const char* what;
  } cases[] = {
      {1234, 1, "first accept value"},
      {4321, 1, "second accept value"},
      {1235, 0, "neither"},
      {0, 0, "result 0"},
      {65536, 0, "largest result"},
  };
  for (const auto& c : cases) {
    accepted_chains = 7;
    apply_sink_rule(c.result, 1234, 4321);
    EXPECT_EQ(accepted_chains, 7 + c.increment) << c.what;
  }
  accepted_chains = 0;
}

}  // namespace
