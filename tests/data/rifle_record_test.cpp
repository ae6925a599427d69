#include "data/rifle_record.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/files.h"
#include "data/rifle_file.h"
#include "support/temp_dir.h"

namespace {

RifleRecord sample(const std::string& name) {
  RifleRecord r;
  r.cartridge_name = name;
  r.rifle_manufacturer = "Remington";
  r.rifle_model = "700 BDL";
  r.scope_manufacturer = "Leupold";
  r.scope_model = "VX-3";
  r.barrel_length = "24";
  r.serial_number = "A123";
  r.comments = {"one", "two", "three", "four", "five"};
  return r;
}

void expect_same(const RifleRecord& a, const RifleRecord& b) {
  EXPECT_EQ(a.cartridge_name, b.cartridge_name);
  EXPECT_EQ(a.rifle_manufacturer, b.rifle_manufacturer);
  EXPECT_EQ(a.rifle_model, b.rifle_model);
  EXPECT_EQ(a.scope_manufacturer, b.scope_manufacturer);
  EXPECT_EQ(a.scope_model, b.scope_model);
  EXPECT_EQ(a.barrel_length, b.barrel_length);
  EXPECT_EQ(a.serial_number, b.serial_number);
  EXPECT_EQ(a.comments, b.comments);
}

}  // namespace

TEST(RifleRecord, PacksEachFieldAtItsOffsetAndReadsItBack) {
  RifleRecord r = sample(".270 Win");
  r.comments[4] = std::string(74, 'z');
  std::string bytes = pack_rifle(r);
  ASSERT_EQ(bytes.size(), 559u);
  EXPECT_EQ(bytes.substr(0, 9), std::string(".270 Win\0", 9));
  EXPECT_EQ(bytes.substr(90, 7), "Leupold");
  EXPECT_EQ(bytes.substr(120, 4), "VX-3");
  EXPECT_EQ(bytes.substr(150, 3), std::string("24\0", 3));
  EXPECT_EQ(bytes.substr(153, 4), "A123");
  EXPECT_EQ(bytes.substr(183, 4), std::string("one\0", 4));
  EXPECT_EQ(bytes.substr(408, 4), "four");
  EXPECT_EQ(bytes.substr(483, 74), std::string(74, 'z'));
  EXPECT_EQ(bytes[557], '\0');
  EXPECT_EQ(bytes[558], '\0');
  expect_same(unpack_rifle(bytes), r);
}

TEST(RifleRecord, OverlongTextsAreCutAndSlotsWithoutTerminatorStayInside) {
  RifleRecord r = sample(std::string(40, 'c'));
  r.barrel_length = "123";
  r.comments[0] = std::string(90, 'x');
  RifleRecord back = unpack_rifle(pack_rifle(r));
  EXPECT_EQ(back.cartridge_name, std::string(29, 'c'));
  EXPECT_EQ(back.barrel_length, "12");
  EXPECT_EQ(back.comments[0], std::string(74, 'x'));
  EXPECT_EQ(back.rifle_manufacturer, "Remington");

  // A damaged record with no terminators anywhere.
  RifleRecord full = unpack_rifle(std::string(559, 'Q'));
  EXPECT_EQ(full.cartridge_name, std::string(29, 'Q'));
  EXPECT_EQ(full.barrel_length, "QQ");
  EXPECT_EQ(full.comments[4], std::string(74, 'Q'));
  // Line ends would move a text off its row.
  RifleRecord lines = sample("a\nb");
  lines.comments[2] = "c\rd";
  RifleRecord read = unpack_rifle(pack_rifle(lines));
  EXPECT_EQ(read.cartridge_name, "a b");
  EXPECT_EQ(read.comments[2], "c d");
  // Too few bytes: the missing fields are empty.
  RifleRecord part = unpack_rifle(pack_rifle(r).substr(0, 80));
  EXPECT_EQ(part.rifle_manufacturer, "Remington");
  EXPECT_EQ(part.scope_manufacturer, "");
  EXPECT_EQ(part.comments[4], "");
}

TEST(RifleRecord, FindsTheFirstWholeRecordWhoseNameMatchesInAnyCase) {
  std::string file = pack_rifle(sample(".308 Win"));
  RifleRecord first = sample(".270 win");
  first.rifle_model = "first";
  RifleRecord second = sample(".270 WIN");
  second.rifle_model = "second";
  file += pack_rifle(first) + pack_rifle(second);

  auto found = find_rifle(file, ".270 WIN");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->rifle_model, "first");
  EXPECT_EQ(found->cartridge_name, ".270 win");
  EXPECT_FALSE(find_rifle(file, ".270 Wi"));
  EXPECT_FALSE(find_rifle(file, ".270 Win "));

  for (auto [a, b, same] : {std::tuple{"7mm-08 Rem", "7MM-08 REM", true}, {"", "", true},
                            {"abc", "abd", false}, {"abc", "ab", false}, {"\x81", "\x9A", false}}) {
    EXPECT_EQ(same_cartridge(a, b), same) << a << " / " << b;
  }
}

TEST(RifleRecord, AnIncompleteRecordAtTheEndIsNeverRead) {
  std::string whole = pack_rifle(sample(".308 Win"));
  std::string tail = pack_rifle(sample(".270 Win")).substr(0, 558);
  EXPECT_FALSE(find_rifle(whole + tail, ".270 Win"));
  EXPECT_FALSE(find_rifle(tail, ".270 Win"));
  EXPECT_TRUE(find_rifle(whole + tail, ".308 Win"));
  EXPECT_FALSE(find_rifle("", ".308 Win"));
}

TEST(RifleFile, AppendsWholeRecordsAndStartsAfterAnIncompleteOne) {
  TempDir dir;
  ASSERT_TRUE(append_rifle_record("rifle.dbr", sample("A")));
  ASSERT_TRUE(append_rifle_record("rifle.dbr", sample("B")));
  EXPECT_EQ(file_size("rifle.dbr"), 2 * 559);

  // Half a record left behind by an interrupted write would shift every
  // later record; it is dropped before the new one goes on.
  std::string two = *read_whole_file("rifle.dbr");
  ASSERT_TRUE(append_to_file("rifle.dbr", std::string(100, 'x')));
  ASSERT_TRUE(append_rifle_record("rifle.dbr", sample("C")));
  std::string bytes = *read_whole_file("rifle.dbr");
  ASSERT_EQ(bytes.size(), 3u * 559);
  EXPECT_EQ(bytes.substr(0, 2 * 559), two);
  ASSERT_TRUE(find_rifle(bytes, "c"));
  expect_same(*find_rifle(bytes, "c"), sample("C"));
}
