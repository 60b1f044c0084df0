/*
 * Scans an object's text once, following strings and nesting depth, and keeps the strings at depth
 * one that a colon directly follows.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::test {

// Top-level keys of a JSON object text, in the order they are written.
inline QStringList keysInOrder(const QByteArray& objectText)
{
    QStringList keys;
    int depth = 0;
    bool inString = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i < objectText.size(); ++i) {
        const char c = objectText.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"') {
                inString = false;
                // The text must be compact, with no space before the colon. In {"a":{"b":1}} the a
                // is kept at depth 1, while b at depth 2 is not.
                if (depth == 1 && i + 1 < objectText.size() && objectText.at(i + 1) == ':')
                    keys.append(QString::fromUtf8(objectText.mid(start + 1, i - start - 1)));
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            start = i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}

} // namespace velmora::test
