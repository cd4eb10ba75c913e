// A document from the publisher's web service, parsed as the HTTP worker parses it and taken apart
// as each of the three feeds does: the more-games list, the five poster turns, the new game.
#include "FuzzInput.h"
#include "promo/WebFeed.h"

namespace {

void checkText(const WebFeed::Object& object, const char* member) {
    std::string value = WebFeed::text(object, member);
    if (std::string(member) == "appname") {
        FUZZ_CHECK(value.size() <= WebFeed::kMaxNameCharacters * 4);  // UTF-8: 4 bytes at most
    } else {
        FUZZ_CHECK(value.size() <= WebFeed::kMaxAddressBytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = WebFeed::readDocument(reinterpret_cast<const char*>(data), size);
    if (!doc) return 0;

    auto games = WebFeed::objectsOf(*doc, "moregame");
    FUZZ_CHECK(games.size() <= WebFeed::kMaxEntries);
    for (const auto* game : games)
        for (const char* member : {"icon", "ituneslink", "appname"}) checkText(*game, member);
    for (int turn = 1; turn <= 5; ++turn) {
        auto posters = WebFeed::objectsOf(*doc, ("banner" + std::to_string(turn)).c_str());
        if (posters.empty()) continue;
        for (const char* member : {"bannerlandscape", "bannerportrait", "ituneslink"})
            checkText(*posters.back(), member);
    }
    for (const auto* game : WebFeed::objectsOf(*doc, "singlegame"))
        for (const char* member : {"icon", "ituneslink"}) checkText(*game, member);
    return 0;
}
