/*
 * Ties a response's ETag and Last-Modified to the content bytes they came with, through a small
 * JSON record beside the content file. Both save overloads end in store(), which filters the
 * validators, fingerprints the content and then replaces or removes the record. load() goes the
 * other way: it parses the record, compares it with the caller's bytes and filters once more. The
 * overload without content bytes fingerprints the file on disk, so the new content must already be
 * in place when it runs.
 */
#include "game/config/ContentValidators.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/content/JsonDocument.h"
#include "game/content/JsonFields.h"

namespace game {

namespace {

uint32_t checksumOf(std::string_view content) {
    // The standard CRC-32 (zlib's), which the stored validators have always carried.
    return libdeflate_crc32(0, content.data(), content.size());
}

// A missing member and one of another type both give "", which sane() then treats as no validator.
std::string stringMember(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = json::member(object, key);
    return value != nullptr && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                                 : std::string();
}

bool describes(const rapidjson::Value& stored, std::string_view content) {
    const rapidjson::Value* size = json::member(stored, "size");
    const rapidjson::Value* crc = json::member(stored, "crc32");
    // The sizes are compared first, so the checksum runs over the whole content only when they
    // agree.
    return size != nullptr && size->IsUint64() && size->GetUint64() == content.size() && crc != nullptr &&
           crc->IsUint() && crc->GetUint() == checksumOf(content);
}

/// W/"..." or "...", the characters between the quotes visible ASCII other than the quote.
bool isSaneEtag(std::string_view etag) {
    if (etag.starts_with("W/")) etag.remove_prefix(2);
    // The length test keeps a lone quote from counting as both the opening and the closing one,
    // and keeps front() and back() off an empty view.
    if (etag.size() < 2 || etag.front() != '"' || etag.back() != '"') return false;
    const std::string_view tag = etag.substr(1, etag.size() - 2);
    // An empty tag, "" with nothing between the quotes, passes, because all_of holds for no
    // characters.
    return std::all_of(tag.begin(), tag.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f && c != '"'; });
}

/// The number in text[at, at + digits), or -1 when those are not all digits.
int digitsAt(std::string_view text, size_t at, size_t digits) {
    // There is no bounds check here: the caller must know that at + digits lies within the text,
    // as httpDate() does from its length test.
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

/// The moment an IMF-fixdate names ("Sun, 06 Nov 1994 08:49:37 GMT", the only form servers
/// send today), or -1 when the text is not one. Read by position, whatever the locale.
std::time_t httpDate(std::string_view text) {
    static constexpr std::string_view kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The length is tested first, which makes every fixed position read below valid.
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT" ||
        std::find(std::begin(kDays), std::end(kDays), text.substr(0, 3)) == std::end(kDays)) {
        return -1;
    }
    // An unknown month gives the end iterator and so index 12; the range test below refuses it
    // before timegm() sees it.
    const auto month = std::find(std::begin(kMonths), std::end(kMonths), text.substr(8, 3));
    std::tm parts{};
    parts.tm_mday = digitsAt(text, 5, 2);
    parts.tm_mon = static_cast<int>(month - std::begin(kMonths));
    // tm_year counts from 1900, so "1994" becomes 94. Text that is not all digits gives -1 - 1900
    // = -1901, which the tm_year < 0 test catches along with years before 1900.
    parts.tm_year = digitsAt(text, 12, 4) - 1900;
    parts.tm_hour = digitsAt(text, 17, 2);
    parts.tm_min = digitsAt(text, 20, 2);
    parts.tm_sec = digitsAt(text, 23, 2);
    // A second of 60 is let through for leap seconds; timegm() carries it into the next minute.
    if (month == std::end(kMonths) || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_year < 0 ||
        parts.tm_hour < 0 || parts.tm_hour > 23 || parts.tm_min < 0 || parts.tm_min > 59 || parts.tm_sec < 0 ||
        parts.tm_sec > 60) {
        return -1;
    }
    // timegm() takes the fields as UTC, where mktime() would shift them by the device's time zone.
    return timegm(&parts);
}

// The size and CRC-32 of the file's bytes, read a piece at a time; nothing when it cannot be read.
std::optional<ContentValidators::Fingerprint> fingerprintOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> piece(1u << 20);
    ContentValidators::Fingerprint fingerprint;
    // The last, short read sets the end-of-file and fail bits together, yet gcount() still tells
    // how much arrived, so that piece is counted before the loop ends. A file of 2,500,000 bytes
    // gives two pieces of 1,048,576 and one of 402,848.
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // Passing the previous result back in continues the checksum. It starts from 0 as
        // checksumOf() does, so both give the same value for the same bytes.
        fingerprint.crc32 = libdeflate_crc32(fingerprint.crc32, piece.data(), got);
        fingerprint.size += got;
    }
    // A file that could not be opened, or a read that broke off, leaves the loop without reaching
    // the end of the file; a partial fingerprint must not be stored.
    if (!in.eof()) return std::nullopt;
    return fingerprint;
}

// The lower bound drops both the -1 of an unreadable date and dates before 1970. With the clock at
// 10:00, a date of 10:59 is kept and one of 11:01 is not.
bool isSaneLastModified(const std::string& lastModified) {
    const std::time_t date = httpDate(lastModified);
    return date >= 0 && date <= std::time(nullptr) + ContentValidators::kClockSkewSeconds;
}

// Stores the sane validators for the content that fingerprint() describes (asked only when
// there are validators to keep); with none to keep, removes those stored before.
template <class Fingerprinted>
void store(const std::string& contentPath, Fingerprinted fingerprint, const engine::HttpValidators& received) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = ContentValidators::pathFor(contentPath);
    const engine::HttpValidators validators = ContentValidators::sane(received);
    if (validators != received) {
        engine::log("the content file's server sent validators that are not kept (too long, malformed or dated "
                    "in the future)");
    }
    // The callable runs only when a validator is left to store, which spares reading the file for
    // nothing.
    const std::optional<ContentValidators::Fingerprint> content =
        validators.empty() ? std::nullopt : fingerprint();
    // Reached without validators and also when the content could not be fingerprinted; in both
    // cases an older record must not stay.
    if (!content) {
        files->removeFile(path);
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // load() and describes() look these four names up again, so a renamed one makes stored records
    // unusable or loses a validator.
    writer.Key("size");
    writer.Uint64(content->size);
    writer.Key("crc32");
    writer.Uint(content->crc32);
    writer.Key("etag");
    writer.String(validators.etag.data(), static_cast<rapidjson::SizeType>(validators.etag.size()));
    writer.Key("last_modified");
    writer.String(validators.lastModified.data(), static_cast<rapidjson::SizeType>(validators.lastModified.size()));
    writer.EndObject();
    if (!files->replaceFileAtomically(std::string(buffer.GetString(), buffer.GetSize()), path)) {
        // The stored ones, if any, describe the earlier content and are ignored from now on.
        engine::log("could not save the validators of the content file to {}", path);
    }
}

}  // namespace

engine::HttpValidators ContentValidators::sane(const engine::HttpValidators& validators) {
    // Each validator is judged on its own: a refused ETag does not cost a good date.
    const bool etagKept = validators.etag.size() <= kMaxEtagBytes && isSaneEtag(validators.etag);
    return {etagKept ? validators.etag : std::string(),
            isSaneLastModified(validators.lastModified) ? validators.lastModified : std::string()};
}

void ContentValidators::forget(const std::string& contentPath) {
    engine::FileUtils::getInstance()->removeFile(pathFor(contentPath));
}

std::string ContentValidators::pathFor(const std::string& contentPath) {
    std::filesystem::path path(contentPath);
    // Only the last extension is dropped, so "a.b.json" gives "a.b-validators.json".
    path.replace_filename(path.stem().string() + "-validators.json");
    return path.string();
}

engine::HttpValidators ContentValidators::load(const std::string& contentPath, std::string_view content) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = pathFor(contentPath);
    if (content.empty() || !files->isFileExist(path)) return {};
    // The text is parsed in place and has to outlive the tree; stringMember() copies the strings
    // out before both go.
    std::string text = files->getStringFromFile(path, JsonDocument::kMaxBytes);
    rapidjson::Document stored;
    if (!JsonDocument::parseInPlace(text, stored)) return {};
    if (!describes(stored, content)) {
        engine::log("{} describes another version of the content file; the request is unconditional", path);
        return {};
    }
    // Filtered again because the date test depends on the clock now: a date accepted when stored
    // can lie too far ahead after the clock is set back.
    return sane({stringMember(stored, "etag"), stringMember(stored, "last_modified")});
}

ContentValidators::Fingerprint ContentValidators::fingerprintOf(std::string_view content) {
    return {content.size(), checksumOf(content)};
}

void ContentValidators::save(const std::string& contentPath, std::string_view content,
                             const engine::HttpValidators& received) {
    // The view is captured by value and used before store() returns, so the caller's bytes need to
    // live only for this call.
    store(contentPath, [content] { return std::optional(fingerprintOf(content)); }, received);
}

void ContentValidators::save(const std::string& contentPath, const engine::HttpValidators& received) {
    store(contentPath, [&contentPath] { return fingerprintOfFile(contentPath); }, received);
}

}  // namespace game
