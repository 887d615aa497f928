#pragma once

#include "journal/journal.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One reading as the reading screen shows it: the reading itself, the reading it follows up, its follow-ups, the
// warning about cards the interpretation names without them being drawn, and the five card places. Everything follows
// the journal: a change there reaches the screen through this object's own signals, and only what changed is
// signalled.
class ReadingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Journal* journal READ journal WRITE setJournal NOTIFY journalChanged)
    Q_PROPERTY(QString readingID READ readingID WRITE setReadingID NOTIFY readingIDChanged)
    // The reading as the journal holds it now, a `reading` value; undefined while there is none.
    Q_PROPERTY(QVariant reading READ reading NOTIFY readingChanged)
    // The reading this one follows up; undefined for a base reading and for one whose base is missing.
    Q_PROPERTY(QVariant baseReading READ baseReading NOTIFY baseReadingChanged)
    // The follow-ups of this reading, oldest first, as `reading` values.
    Q_PROPERTY(QVariantList followUps READ followUps NOTIFY followUpsChanged)
    // "Diese Deutung nennt Karten, die nicht gezogen wurden: …" for the stored interpretation, checked against the
    // cards and topics of the whole family; empty when there is nothing to warn about.
    Q_PROPERTY(QString undrawnWarning READ undrawnWarning NOTIFY undrawnWarningChanged)
    // The long date with the short time, in the user's locale.
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY readingChanged)
    // The five places of the cards in two rows, each place as { title, card, shown }: past, present and future, then
    // the quintessence and the deeper root, which only some readings have.
    Q_PROPERTY(QVariantList cardRows READ cardRows NOTIFY cardRowsChanged)

public:
    explicit ReadingController(QObject* parent = nullptr);

    [[nodiscard]] Journal* journal() const { return m_journal; }
    void setJournal(Journal* journal);
    [[nodiscard]] QString readingID() const { return m_readingID; }
    void setReadingID(const QString& id);

    [[nodiscard]] QVariant reading() const;
    [[nodiscard]] QVariant baseReading() const;
    [[nodiscard]] QVariantList followUps() const;
    [[nodiscard]] QString undrawnWarning() const { return m_undrawnWarning; }
    [[nodiscard]] QString dateLine() const;
    [[nodiscard]] QVariantList cardRows() const { return m_cardRows; }

    // Puts the reading's self-contained prompt on the clipboard and returns it.
    Q_INVOKABLE QString copyPrompt() const;

Q_SIGNALS:
    void journalChanged();
    void readingIDChanged();
    void readingChanged();
    void baseReadingChanged();
    void followUpsChanged();
    void undrawnWarningChanged();
    void cardRowsChanged();

private:
    void update();
    [[nodiscard]] QString warningFor(const Reading& reading, const QList<Reading>& related) const;
    [[nodiscard]] QVariantList rowsOf(const std::optional<Reading>& reading) const;

    QPointer<Journal> m_journal;
    QString m_readingID;
    std::optional<Reading> m_reading;
    std::optional<Reading> m_base;
    QList<Reading> m_followUps;
    QString m_undrawnWarning;
    QVariantList m_cardRows = rowsOf(std::nullopt);
};
