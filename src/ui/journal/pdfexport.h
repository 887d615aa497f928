#pragma once

#include "cards/reading.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QString>
#include <QTextDocument>
#include <optional>

// A reading with its family as a printable document: the reading screen's content on light paper, in the theme's gold
// and ink. Safe on a thread of its own.
class PdfExport {
    Q_DECLARE_TR_FUNCTIONS(PdfExport)

public:
    // Writes the document; the failure's description, or nothing when it was written.
    [[nodiscard]] static std::optional<QString> write(
        const QString& path, const Reading& reading, const QList<Reading>& related, const QLocale& locale = {});
    // The document of a reading with its family as the PDF shows it.
    static void compose(QTextDocument& document, const Reading& reading, const QList<Reading>& related);
    // Lays the document out for `device` on pages of `body`'s size (in the device's pixels), moving every heading
    // that would stand alone at the foot of a page to the top of the next one. The number of pages.
    static int paginate(QTextDocument& document, QPaintDevice* device, const QSizeF& body);
    // The document's text as it is printed, without its pictures.
    [[nodiscard]] static QString text(const Reading& reading, const QList<Reading>& related);
    // Letter where paper is measured in inches, A4 everywhere else.
    [[nodiscard]] static QPageSize pageSize(const QLocale& locale);
    // A card's symbol as a picture, `size` pixels square: a PDF viewer without a colour emoji font still shows it.
    [[nodiscard]] static QImage symbolImage(const QString& symbol, int size);
};
