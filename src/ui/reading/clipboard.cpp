/*
 * Puts the text on the system clipboard exactly as given.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void Clipboard::copy(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}
