#include "game/config/ContentValidators.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/content/JsonDocument.h"
#include "game/content/JsonFields.h"

namespace game {

namespace {

uint32_t checksumOf(std::string_view content) {
    // zlib's crc32 takes at most 4 GiB per call; content files are far smaller than that.
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
}

std::string stringMember(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = json::member(object, key);
    return value != nullptr && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                                 : std::string();
}

bool describes(const rapidjson::Value& stored, std::string_view content) {
    const rapidjson::Value* size = json::member(stored, "size");
    const rapidjson::Value* crc = json::member(stored, "crc32");
    return size != nullptr && size->IsUint64() && size->GetUint64() == content.size() && crc != nullptr &&
           crc->IsUint() && crc->GetUint() == checksumOf(content);
}

}  // namespace

std::string ContentValidators::pathFor(const std::string& contentPath) {
    std::filesystem::path path(contentPath);
    path.replace_filename(path.stem().string() + "-validators.json");
    return path.string();
}

engine::HttpValidators ContentValidators::load(const std::string& contentPath, std::string_view content) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = pathFor(contentPath);
    if (content.empty() || !files->isFileExist(path)) return {};
    std::string text = files->getStringFromFile(path);
    rapidjson::Document stored;
    if (!JsonDocument::parseInPlace(text, stored)) return {};
    if (!describes(stored, content)) {
        engine::log("{} describes another version of the content file; the request is unconditional", path);
        return {};
    }
    return {stringMember(stored, "etag"), stringMember(stored, "last_modified")};
}

ContentValidators::Fingerprint ContentValidators::fingerprintOf(std::string_view content) {
    return {content.size(), checksumOf(content)};
}

void ContentValidators::save(const std::string& contentPath, std::string_view content,
                             const engine::HttpValidators& validators) {
    save(contentPath, fingerprintOf(content), validators);
}

void ContentValidators::save(const std::string& contentPath, const Fingerprint& content,
                             const engine::HttpValidators& validators) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = pathFor(contentPath);
    if (validators.empty()) {
        files->removeFile(path);
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("size");
    writer.Uint64(content.size);
    writer.Key("crc32");
    writer.Uint(content.crc32);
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

}  // namespace game
