#pragma once

#include "journal/journal.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqml.h>

// What the reading screen computes from the journal and the settings: the provider choice, the warning about
// undrawn cards, the copied prompt and the date line.
class ReadingSupport : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ReadingSupport)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The providers in picker order, as { id, label }.
    Q_INVOKABLE static QVariantList providers();
    // The provider stored under "provider", as its raw value; the local one when nothing valid is stored.
    Q_INVOKABLE static QString storedProvider();
    Q_INVOKABLE static void storeProvider(const QString& id);

    // "Diese Deutung nennt Karten, die nicht gezogen wurden: …" for the stored interpretation, checked against the
    // cards and topics of the whole family; empty when there is nothing to warn about.
    Q_INVOKABLE static QString undrawnWarning(Journal* journal, const QString& readingID);
    // Puts the reading's self-contained prompt on the clipboard and returns it.
    Q_INVOKABLE static QString copyPrompt(Journal* journal, const QString& readingID);
    // Puts a text on the clipboard exactly as given: a stored interpretation or answer, raw as the model wrote it.
    Q_INVOKABLE static void copyText(const QString& text);
    // The long date with the short time, in the user's locale.
    Q_INVOKABLE static QString dateLine(const QDateTime& dateTime);
};
