#pragma once

#include "journal/journal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Where the user is in the main window: which reading the detail column shows, or else the new-reading form, the
// card statistics or the card lexicon with the card it is open at; the reading a new reading is to deepen; and the
// reading whose deletion waits for confirmation. The application makes one and hands it to the window, as it does the
// journal.
class Navigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Journal* journal READ journal WRITE setJournal NOTIFY journalChanged)
    // The reading shown in the detail column, as its id text; empty shows the form or the statistics.
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // The reading finished last in this window, until the user selects away from it.
    Q_PROPERTY(QString newID READ newID NOTIFY newIDChanged)
    // The reading (a `reading` value) the next new reading deepens; null for a fresh one.
    Q_PROPERTY(QVariant followUpTo READ followUpTo WRITE setFollowUpTo NOTIFY followUpToChanged)
    // The reading (a `reading` value) whose deletion waits for confirmation; null while none does.
    Q_PROPERTY(QVariant toDelete READ toDelete WRITE setToDelete NOTIFY toDeleteChanged)
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    // The selected reading is in the journal: the detail column shows it.
    Q_PROPERTY(bool showsReading READ showsReading NOTIFY viewChanged)
    // The detail column shows the card statistics; choosing a reading or a new one leaves them.
    Q_PROPERTY(bool showsStatistics READ showsStatistics NOTIFY viewChanged)
    // The detail column shows the card lexicon ("Karten"); choosing a reading or a new one leaves it.
    Q_PROPERTY(bool showsLexicon READ showsLexicon NOTIFY viewChanged)
    // The card whose page the lexicon shows, 1...36; 0 for the list of all cards.
    Q_PROPERTY(int lexiconCard READ lexiconCard WRITE setLexiconCard NOTIFY lexiconCardChanged)

public:
    enum class View { NewReading, Reading, Statistics, Lexicon };
    Q_ENUM(View)

    explicit Navigation(QObject* parent = nullptr);

    [[nodiscard]] Journal* journal() const { return m_journal; }
    void setJournal(Journal* journal);
    [[nodiscard]] QString selection() const { return m_selection; }
    // Choosing a reading leaves the statistics and drops a follow-up being laid; leaving the reading finished last
    // makes it an ordinary one.
    void setSelection(const QString& id);
    [[nodiscard]] QString newID() const { return m_newID; }
    [[nodiscard]] QVariant followUpTo() const;
    void setFollowUpTo(const QVariant& reading);
    [[nodiscard]] QVariant toDelete() const;
    void setToDelete(const QVariant& reading);
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] bool showsReading() const { return m_view == View::Reading; }
    [[nodiscard]] bool showsStatistics() const { return m_view == View::Statistics; }
    [[nodiscard]] bool showsLexicon() const { return m_view == View::Lexicon; }
    [[nodiscard]] int lexiconCard() const { return m_lexiconCard; }
    // A number outside 1...36 goes back to the list.
    void setLexiconCard(int card);

    // The new-reading form, for a fresh reading.
    Q_INVOKABLE void startNewReading();
    Q_INVOKABLE void showStatistics();
    // The card lexicon, at the page of `card`, or at the list of all cards for 0.
    Q_INVOKABLE void showLexicon(int card = 0);
    // The new-reading form, for a reading that deepens `reading`.
    Q_INVOKABLE void followUp(const QVariant& reading);
    // Stores the reading the form made and shows it.
    Q_INVOKABLE void finishReading(const QVariant& reading);
    // Deletes the reading waiting for confirmation with its follow-ups, and leaves whatever showed or deepened it.
    Q_INVOKABLE void confirmDelete();

Q_SIGNALS:
    void journalChanged();
    void selectionChanged();
    void newIDChanged();
    void followUpToChanged();
    void toDeleteChanged();
    void viewChanged();
    void lexiconCardChanged();

private:
    void setNewID(const QString& id);
    // The statistics or the lexicon, when no reading is selected; at most one of them.
    void setPage(View page);
    void updateView();
    [[nodiscard]] bool contains(const QString& id) const;

    QPointer<Journal> m_journal;
    QString m_selection;
    QString m_newID;
    std::optional<Reading> m_followUpTo;
    std::optional<Reading> m_toDelete;
    View m_page = View::NewReading;
    int m_lexiconCard = 0;
    View m_view = View::NewReading;
};
