#include "FormReader.h"

#include <vector>

namespace velmora::devserver {

std::optional<FormContents> readForm(const httplib::Request& req, const httplib::ContentReader& reader, bool allowJson)
{
    if (req.is_multipart_form_data()) {
        std::vector<httplib::MultipartFormData> parts;
        const bool ok = reader(
            [&](const httplib::MultipartFormData& header) {
                parts.push_back(header);
                return true;
            },
            [&](const char* data, size_t length) {
                if (parts.empty())
                    return false;
                parts.back().content.append(data, length);
                return true;
            });
        if (!ok)
            return std::nullopt;
        FormContents form;
        for (const auto& p : parts) {
            const QString name = QString::fromStdString(p.name);
            if (p.filename.empty()) {
                form.fields.append({name, QString::fromStdString(p.content)});
            } else {
                form.files.append({name, QString::fromStdString(p.filename), QString::fromStdString(p.content_type),
                                   QByteArray::fromStdString(p.content)});
            }
        }
        return form;
    }

    std::string body;
    if (!reader([&](const char* data, size_t length) {
            body.append(data, length);
            return true;
        }))
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromStdString(body);
    if (allowJson && req.get_header_value("Content-Type").rfind("application/json", 0) == 0)
        return parseJsonObject(bytes);
    return parseUrlEncoded(bytes);
}

} // namespace velmora::devserver
