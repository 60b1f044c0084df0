#pragma once

#include <QString>

namespace velmora {

// What a screen offers the shared completion step: its loader and its alert.
class Feedback {
public:
    virtual ~Feedback() = default;
    virtual void HideLoader() = 0;
    // type: 0 confirmation, 1 warning or refusal, 2 error
    virtual void ShowAlert(const QString& title, const QString& content, int type) = 0;
};

} // namespace velmora
