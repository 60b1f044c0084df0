#pragma once

#include "ApiRequest.h"

#include <httplib.h>

#include <optional>

namespace velmora::devserver {

// Reads a POSTed form: multipart/form-data (RFC 7578) with its file parts, URL-encoded, or,
// where allowJson is set, a JSON object. nullopt when the body cannot be read as its type says.
std::optional<FormContents> readForm(const httplib::Request& req, const httplib::ContentReader& reader, bool allowJson);

} // namespace velmora::devserver
