#pragma once

#include "cards/reading.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// A reading of a larger spread as the reading screen lays it out: where each card lies, what a screen reader calls
// it, and, for the card in focus, which cards light up by which relation and how the relations read in words. A focus
// change recomputes only the relations, so the grid follows within a frame.
class SpreadLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A `reading` value; anything else lays out nothing.
    Q_PROPERTY(QVariant reading READ reading WRITE setReading NOTIFY readingChanged)
    // Laid out as a grid here: a line, a square or a tableau holding the cards it needs.
    Q_PROPERTY(bool laid READ laid NOTIFY layoutChanged)
    Q_PROPERTY(Spread::Kind kind READ kind NOTIFY layoutChanged)
    Q_PROPERTY(bool tableau READ tableau NOTIFY layoutChanged)
    // The grid's rows (with the line below 8 × 4 as one more) and columns.
    Q_PROPERTY(int rows READ rows NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    // Each place as { position, card, row, column, inGrid, name }, in position order; `name` is what a screen reader
    // says, "Der Fuchs, Haus 14 (Der Fuchs), berührt die Personenkarte".
    Q_PROPERTY(QVariantList places READ places NOTIFY layoutChanged)
    // The position the relations start from when the user has chosen none (the significator, the centre).
    Q_PROPERTY(int defaultFocus READ defaultFocus NOTIFY layoutChanged)
    // The position in focus; 0 (or a position outside the spread) returns to the default.
    Q_PROPERTY(int focus READ focus WRITE setFocus NOTIFY focusChanged)
    // Per position (from 0), how it lights up for the focus: a Light.
    Q_PROPERTY(QList<int> lights READ lights NOTIFY focusChanged)
    // The kinds of light in use, as { light, label }, in Light order.
    Q_PROPERTY(QVariantList legend READ legend NOTIFY focusChanged)
    // The relations of the focus card and the spread's fixed groups in words: "Rösselsprung: Der Fuchs, Die Lilien".
    Q_PROPERTY(QStringList relationTexts READ relationTexts NOTIFY focusChanged)

public:
    // How a card lights up for the focus. One light per card: where it takes part in several relations, the first in
    // this order wins, the closest tie first.
    enum Light { None, Focus, Touching, KnightMove, Diagonal, Mirror, Line, HouseChain };
    Q_ENUM(Light)

    using QObject::QObject;

    [[nodiscard]] QVariant reading() const;
    void setReading(const QVariant& value);
    [[nodiscard]] bool laid() const { return m_kind.has_value(); }
    [[nodiscard]] Spread::Kind kind() const { return m_kind.value_or(Spread::Kind::Three); }
    [[nodiscard]] bool tableau() const { return m_kind && Spread::isTableau(*m_kind); }
    [[nodiscard]] int rows() const;
    [[nodiscard]] int columns() const;
    [[nodiscard]] QVariantList places() const { return m_places; }
    [[nodiscard]] int defaultFocus() const { return m_defaultFocus; }
    [[nodiscard]] int focus() const { return m_focus; }
    void setFocus(int position);
    [[nodiscard]] QList<int> lights() const { return m_lights; }
    [[nodiscard]] QVariantList legend() const;
    [[nodiscard]] QStringList relationTexts() const { return m_texts; }

    // The light of a relation, None for the spread's fixed groups and the far rings, which would light every card.
    [[nodiscard]] static Light lightOf(Spread::Relation relation);
    Q_INVOKABLE [[nodiscard]] static QString lightLabel(SpreadLayout::Light light);

Q_SIGNALS:
    void readingChanged();
    // The spread, its cards or its significator changed; a note or an answer stored does not change the layout.
    void layoutChanged();
    void focusChanged();

private:
    void relate();

    std::optional<Reading> m_reading;
    std::optional<Spread::Kind> m_kind;
    QVariantList m_places;
    int m_defaultFocus = 0;
    int m_focus = 0;
    QList<int> m_lights;
    QStringList m_texts;
};
