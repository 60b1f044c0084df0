#pragma once

#include "ApiRequest.h"

#include <httplib.h>

#include <optional>

namespace velmora::devserver {

// What a form may hold.
namespace FormLimits {
// A text field, in characters (JSON lists of guests and the like included).
inline constexpr qsizetype kMaxFieldChars = 16 * 1024;
// Fields and files of one form.
inline constexpr qsizetype kMaxParts = 64;
// The whole body as read (chunked bodies announce no length): the server's request body limit.
inline constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;
} // namespace FormLimits

// Reads a POSTed form: multipart/form-data (RFC 7578) with its file parts, URL-encoded, or,
// where allowJson is set, a JSON object. nullopt when the body cannot be read as its type says,
// or holds more than FormLimits allow; then *refusal, when given, says why in the client's words
// (empty for a body that is just not a form).
std::optional<FormContents> readForm(
    const httplib::Request& req, const httplib::ContentReader& reader, bool allowJson, QString* refusal = nullptr);

} // namespace velmora::devserver
