// A name's bytes as a Qt text a player can read: in the system's encoding, or, for bytes that
// are not valid there (a folder made on Windows and copied over), as Latin-1.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <string>

namespace harrowgate {

// Plain ASCII reads the same in every encoding the system may use: no decoder needed.
inline bool IsAscii(const std::string& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

inline QString ShownName(const std::string& bytes) {
    if (IsAscii(bytes)) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder decoder(QStringDecoder::System);
    QString shown = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError()) shown = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return shown;
}

}  // namespace harrowgate
