// A name's bytes as a Qt text a player can read: in the system's encoding, or, for bytes that
// are not valid there (a folder made on Windows and copied over), as Latin-1.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <string>

namespace harrowgate {

inline QString ShownName(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::System);
    QString shown = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError()) shown = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return shown;
}

}  // namespace harrowgate
