#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
struct HttpResponse;
class Texture;
}  // namespace eng

// The publisher's feed documents and pictures: the steps every layer that talks to the web
// service shares. Documents are untrusted: anything but a JSON object of the expected shape reads
// as an empty list, and arrays are cut at the game's table size.
class WebFeed {
  public:
    static constexpr size_t kMaxEntries = 100;
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kEmptyBelowBytes = 3;
    // Games' names are cut to this many characters when read; longer addresses read as none.
    static constexpr size_t kMaxNameCharacters = 50;
    static constexpr size_t kMaxAddressBytes = 2048;
    // The most a document can hold that the game uses (kMaxEntries entries of a name and two
    // addresses, with room to spare); a longer body fails as a transfer error does.
    static constexpr size_t kMaxDocumentBytes = 512 * 1024;

    // The HTTP client's callback: runs on the main thread with the finished transfer.
    using Callback = std::function<void(const eng::HttpResponse&)>;

    // A document that passed the checks of loadDataWithRapidJson(), and one object of one of its
    // arrays. The parsed JSON stays inside WebFeed.cpp: they are read through objectsOf() and
    // text(), and an object lives as long as its document.
    class Document;
    class Object;

    // The configured web-service host followed by `path`.
    static std::string address(const std::string& path);

    // Logs the three failure lines when the response did not succeed (a transfer error or an
    // HTTP error code); true when it did.
    static bool checkResponse(const eng::HttpResponse& response);

    // Writes the body byte for byte to the writable directory ("wb"). `logPath` logs "Path= %s".
    static bool writeFileFromRequest(const eng::HttpResponse& response, const std::string& fileName,
                                     bool logPath);

    // Asks for a document; it is parsed on the HTTP worker (within kMaxDocumentBytes and
    // kMaxDepth), and `cb` runs on the main thread in the order the transfers complete.
    static void getDocument(const std::string& url, const std::string& tag, Callback cb);
    // The document of a response, as it was written to `fileName`: null (logged) when the body
    // holds fewer than 3 bytes, is not JSON, nests deeper than kMaxDepth or is not an object.
    static std::shared_ptr<const Document> loadDataWithRapidJson(const eng::HttpResponse& response,
                                                                 const std::string& fileName);
    // The same checks on a document's text read elsewhere, parsed as the HTTP worker parses a
    // response; null (not logged) when they fail.
    static std::shared_ptr<const Document> readDocument(const char* text, size_t size);

    // The objects of the array `member` (at most kMaxEntries; anything else reads as none).
    static std::vector<const Object*> objectsOf(const Document& document, const char* member);
    // A string member of an object; empty when it is missing or not a string. A game's name
    // ("appname") is cut to kMaxNameCharacters code points; an address over kMaxAddressBytes reads
    // as empty.
    static std::string text(const Object& object, const char* member);

    // Icons (the more-games list, the new game) are capped smaller than posters.
    enum class PictureKind { Poster, Icon };
    // Logs the address and asks for the picture, decoded on the HTTP worker within the caps of
    // its kind.
    static void getProfilePictureFromServer(const std::string& url, PictureKind kind, Callback cb);
    // The texture of a picture response (null when it failed or held no picture in its caps).
    // Takes the decoded pixels out of the response.
    static std::shared_ptr<eng::Texture> decodePicture(const eng::HttpResponse& response);

    // Size of a file in the writable directory (0 when missing).
    static size_t fileSize(const std::string& fileName);
};
