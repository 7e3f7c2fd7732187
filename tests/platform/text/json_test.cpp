#include "platform/text/json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::kMaxJsonDepth;
using platform::text::parse_json;

std::string nested(int depth, char open = '[', char close = ']') {
  return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonParse, NestingUpToTheLimitParsesAndDeeperIsRefused) {
  EXPECT_TRUE(parse_json(nested(kMaxJsonDepth)));
  EXPECT_FALSE(parse_json(nested(kMaxJsonDepth + 1)));
  EXPECT_FALSE(parse_json(nested(100000)));
  // Objects count as levels like arrays.
  std::string objects;
  for (int i = 0; i <= kMaxJsonDepth; ++i) objects += "{\"a\":";
  objects += "1" + std::string(kMaxJsonDepth + 1, '}');
  EXPECT_FALSE(parse_json(objects));
  EXPECT_TRUE(parse_json(objects.substr(5, objects.size() - 6)));
}

TEST(JsonParse, BracketsInsideStringsAreText) {
  std::string text = "{\"a\":\"" + nested(1000) + "\\\"[[[\",\"b\":[1]}";
  auto j = parse_json(text);
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["b"][0], 1);
  EXPECT_EQ((*j)["a"].get<std::string>().size(), 2004u);
}

TEST(JsonParse, AnythingButOneWholeValueIsRefused) {
  for (const char* text : {"", "{", "{\"a\":1} x", "[1,]", "nul"}) EXPECT_FALSE(parse_json(text)) << text;
  EXPECT_EQ(*parse_json(" 7 "), 7);
}

}  // namespace
