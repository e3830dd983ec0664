// The request and answer texts of the web score service, on their own.
#include <gtest/gtest.h>

#include "engine/achievements/ScoreCodec.h"
#include "engine/system/Base64.h"

namespace cs = engine::achievements::scores;
using engine::system::Base64;

namespace {

const std::string S = cs::SEP;

// Follows one request through its layers: payload, Base64, scrambling, percent encoding. A reader
// has to undo them in the opposite order.
TEST(ScoreCodec, anEmptyRequestCarriesTheScrambledBase64OfItsLengthPrefixedPayload) {
    const std::string payload = cs::payload("", "", "X");
    // Each value stands before its label, so an empty name and score leave two separators in a
    // row. The length covers everything after the number, the first separator included: 17 letters
    // and 7 separators of one unit each make 24.
    EXPECT_EQ(payload, "24" + S + "l" + S + S + "name" + S + S + "score" + S + "X" + S + "gameID");
    // The two halves of the text change places.
    EXPECT_EQ(cs::scramble("YWJj"), "JjYW");
    const std::string b64 = Base64::encode(payload);
    EXPECT_EQ(cs::requestValue("", "", "X"), cs::percentEncode(cs::scramble(b64)));
    // A name beyond the 16-bit range counts two code units.
    EXPECT_EQ(cs::payload("\xF0\x9F\x9A\x80", "1", "X").substr(0, 2), "27");
}

// Starts from the empty text and goes up to 39 characters, odd and even lengths alike.
// Neighbouring letters differ, so a piece put back in the wrong place shows.
TEST(ScoreCodec, scramblingIsUndoneForEveryLength) {
    std::string text;
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(cs::unscramble(cs::scramble(text)), text) << "length " << n;
        text += static_cast<char>('a' + n % 26);
    }
}

TEST(ScoreCodec, percentEncodingKeepsPlusAndSlashThroughAQuery) {
    EXPECT_EQ(cs::percentEncode("ab+c/d="), "ab%2Bc%2Fd%3D");
    // A name whose Base64 holds "+" and "/" survives decoding on the other side.
    const std::string name = "\xC3\xBF\xC3\xBE?>";
    // Guards the test itself: without a "+" or "/" in the Base64, the checks below would prove
    // nothing.
    ASSERT_NE(Base64::encode(cs::payload(name, "5", "G")).find_first_of("+/"), std::string::npos);
    const std::string wire = cs::requestValue(name, "5", "G");
    // Query parsers commonly read a bare "+" as a space, which would spoil the Base64.
    EXPECT_EQ(wire.find('+'), std::string::npos);
    // A lone "%" at the end has no digits to decode and stays as it is.
    EXPECT_EQ(cs::percentDecode("ab%2Bc%2Fd%3D%"), "ab+c/d=%");
    auto req = cs::decodeRequest(cs::percentDecode(wire)); // what a server's query parser gives back
    ASSERT_TRUE(req);
    EXPECT_EQ(req->name, name);
    EXPECT_EQ(req->score, "5");
    EXPECT_EQ(req->gameId, "G");
}

TEST(ScoreCodec, malformedRequestsAreRefusedWithAReason) {
    struct Case {
        std::string value;
        const char* why;
    };
    const std::string good = cs::scramble(Base64::encode(cs::payload("ANN", "9", "G")));
    // The true length, 28, has two digits, so cutting two characters swaps only the number and
    // leaves the fields whole.
    const std::string badLength = cs::scramble(Base64::encode("99" + cs::payload("ANN", "9", "G").substr(2)));
    // The byte FF occurs nowhere in valid UTF-8.
    const std::string notUtf8 = cs::scramble(Base64::encode(cs::payload("A\xFF", "9", "G")));
    // The length is right here, one separator and one letter, so the refusal can only come from
    // the missing fields.
    const std::string fields = cs::scramble(Base64::encode("2" + S + "l"));
    for (const Case& c :
         {Case{"", "empty request"}, Case{"!!!!", "not Base64"}, Case{badLength, "length does not match"},
          Case{notUtf8, "not UTF-8"}, Case{fields, "fields out of place"},
          Case{std::string(5000, 'A'), "request too large"}}) {
        // Fresh for each case, so a reason left by the one before cannot pass for this one's.
        std::string why;
        EXPECT_FALSE(cs::decodeRequest(c.value, &why)) << c.why;
        EXPECT_EQ(why, c.why);
    }
    // The unchanged request passes, so the refusals above come from what was altered in it.
    EXPECT_TRUE(cs::decodeRequest(good));
}

TEST(ScoreCodec, anAnswerGivesItsPagesWithTheirOwnIdsAndSkipsScoresThatAreNotNumbers) {
    const std::string body = "yourID" + S + "7" + S + "-" + S + "-" + S + "1" + S + "ann" + S + "900" + S +
                             "7" + S + "bob" + S + "850" + S + "-" + S + "-" + S + "1" + S + "ann" + S +
                             "900";
    auto pages = cs::parseAnswer(body);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2u);
    EXPECT_EQ((*pages)[0].yourId, "7");
    ASSERT_EQ((*pages)[0].records.size(), 2u);
    EXPECT_EQ((*pages)[0].records[1].name, "bob");
    EXPECT_EQ((*pages)[0].records[1].score, 850);
    // The id belongs to its page alone; 7 does not carry over to the second.
    EXPECT_FALSE((*pages)[1].yourId);
    EXPECT_EQ((*pages)[1].records.size(), 1u);

    // "lots" costs only ann's record: reading goes on with the next three fields, and bob becomes
    // the first. This body also shows that a page needs no id header.
    auto nan = cs::parseAnswer("1" + S + "ann" + S + "lots" + S + "2" + S + "bob" + S + "5");
    ASSERT_TRUE(nan);
    ASSERT_EQ((*nan)[0].records.size(), 1u);
    EXPECT_EQ((*nan)[0].records[0].name, "bob");

    // A text that is no answer gives no value at all, which differs from an answer whose pages are
    // empty.
    EXPECT_FALSE(cs::parseAnswer("error"));
    EXPECT_FALSE(cs::parseAnswer(""));

    // What the service writes reads back, an empty page included.
    std::vector<cs::Page> out(2);
    // The second page stays untouched, with neither id nor records, and must still count as a page
    // when read back.
    out[0].yourId = "3";
    out[0].records = {{"3", "ZED", 12}};
    auto back = cs::parseAnswer(cs::encodeAnswer(out));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].yourId, "3");
    EXPECT_EQ((*back)[0].records[0].name, "ZED");
    EXPECT_TRUE((*back)[1].records.empty());
}

} // namespace
