#include "emblem_drawing.h"

#include <QPainter>
#include <QPolygonF>

namespace harrowgate {
namespace {

// Every emblem is drawn on a 32 by 32 grid and scaled.
QImage Canvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Begin(QPainter& painter, QImage& image, int size) {
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
}

}  // namespace

QImage DrawQuellarEmblem(int size) {
    QPainter painter;
    QImage image = Canvas(size);
    Begin(painter, image, size);
    // Olive badge.
    painter.setPen(QPen(QColor(0x2f, 0x3a, 0x1e), 1.0));
    painter.setBrush(QColor(0x5b, 0x6b, 0x35));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    // A crate: front, top and side.
    painter.setPen(QPen(QColor(0x4a, 0x33, 0x16), 1.0));
    painter.setBrush(QColor(0xc8, 0x9b, 0x5a));
    painter.drawRect(QRectF(5.5, 12.5, 15, 13));
    painter.setBrush(QColor(0xe0, 0xbc, 0x82));
    painter.drawPolygon(QPolygonF({{5.5, 12.5}, {9.5, 8.5}, {24.5, 8.5}, {20.5, 12.5}}));
    painter.setBrush(QColor(0xa3, 0x78, 0x3d));
    painter.drawPolygon(QPolygonF({{20.5, 12.5}, {24.5, 8.5}, {24.5, 21.5}, {20.5, 25.5}}));
    painter.drawLine(QPointF(5.5, 19), QPointF(20.5, 19));
    // The switch: a green lamp.
    painter.setPen(QPen(QColor(0x1d, 0x4d, 0x12), 1.0));
    painter.setBrush(QColor(0x80, 0xff, 0x80));
    painter.drawEllipse(QPointF(24, 24), 5.5, 5.5);
    painter.setPen(QPen(QColor(0x1d, 0x4d, 0x12), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(24, 20.5), QPointF(24, 24));
    painter.end();
    return image;
}

QImage DrawBrisvaneEmblem(int size) {
    QPainter painter;
    QImage image = Canvas(size);
    Begin(painter, image, size);
    // Body with the cut corner.
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.drawPolygon(
        QPolygonF({{3.5, 3.5}, {25.5, 3.5}, {28.5, 6.5}, {28.5, 28.5}, {3.5, 28.5}}));
    // Metal shutter with its slot.
    painter.setBrush(QColor(0xc0, 0xc0, 0xc0));
    painter.drawRect(QRectF(9.5, 3.5, 13, 9));
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(17, 5, 3, 6));
    // Paper label.
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    painter.drawRect(QRectF(7.5, 16.5, 17, 12));
    painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1.0));
    for (double y : {20.0, 23.0, 26.0}) painter.drawLine(QPointF(9.5, y), QPointF(22.5, y));
    painter.end();
    return image;
}

QImage DrawFolderImage(bool open, int size) {
    QPainter painter;
    QImage image = Canvas(size);
    Begin(painter, image, size);
    const QPen outline(QColor(0x7a, 0x5c, 0x10), 1.5);
    painter.setPen(outline);
    // The back with its tab.
    painter.setBrush(QColor(0xe8, 0xc0, 0x4a));
    painter.drawPolygon(QPolygonF(
        {{2.5, 7.5}, {11.5, 7.5}, {14.5, 10.5}, {29.5, 10.5}, {29.5, 27.5}, {2.5, 27.5}}));
    // The front: flat when closed, tilted open.
    painter.setBrush(QColor(0xf8, 0xd8, 0x6a));
    if (open) {
        painter.drawPolygon(QPolygonF({{7.5, 15.5}, {31.0, 15.5}, {26.5, 27.5}, {2.5, 27.5}}));
    } else {
        painter.drawRect(QRectF(2.5, 13.5, 27, 14));
    }
    painter.end();
    return image;
}

QImage DrawEmblem(Emblem emblem, int size) {
    switch (emblem) {
        case Emblem::Quellar:
            return DrawQuellarEmblem(size);
        case Emblem::Brisvane:
            return DrawBrisvaneEmblem(size);
        case Emblem::FolderOpen:
            return DrawFolderImage(true, size);
        case Emblem::FolderClosed:
            break;
    }
    return DrawFolderImage(false, size);
}

}  // namespace harrowgate
