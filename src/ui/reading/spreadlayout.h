#pragma once

#include "cards/reading.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The places of a spread for a Repeater, one row per position, with roles named as the card's properties: position,
// number, placeName, row, column, inGrid and light. A focus change announces only the light, for the rows from the
// first to the last whose light changed, in one signal; a card handed the light it has changes nothing.
class SpreadPlaces : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { Position = Qt::UserRole + 1, Number, PlaceName, Row, Column, InGrid, LightRole };

    using QAbstractListModel::QAbstractListModel;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void reset(const QVariantList& places, const QList<int>& lights);
    void setLights(const QList<int>& lights);

private:
    QVariantList m_places;
    QList<int> m_lights;
};

// Lines of text for a Repeater (role "line"), changed in place: every line keeps its item, one that changes only has
// its text replaced, and only the surplus at the end is inserted or removed.
class TextLines : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setLines(const QStringList& lines);

private:
    QStringList m_lines;
};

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
    // The screen reader's name of the place in focus.
    Q_PROPERTY(QString focusName READ focusName NOTIFY focusChanged)
    // Per position (from 0), how it lights up for the focus: a Light.
    Q_PROPERTY(QList<int> lights READ lights NOTIFY focusChanged)
    // The places with their lights, as a model the grid's cards follow one by one (see SpreadPlaces).
    Q_PROPERTY(SpreadPlaces* cards READ cards CONSTANT)
    // The kinds of light in use, as { light, label }, in Light order; announced only when the kinds change.
    Q_PROPERTY(QVariantList legend READ legend NOTIFY legendChanged)
    // The relations of the focus card and the spread's fixed groups in words: "Rösselsprung: Der Fuchs, Die Lilien".
    Q_PROPERTY(QStringList relationTexts READ relationTexts NOTIFY focusChanged)
    // The same lines as a model changed in place, for the panel that lists them.
    Q_PROPERTY(TextLines* relations READ relations CONSTANT)

public:
    // How a card lights up for the focus. One light per card: where it takes part in several relations, the first in
    // this order wins, the closest tie first.
    enum Light { None, Focus, Touching, KnightMove, Diagonal, Mirror, Line, HouseChain };
    Q_ENUM(Light)
    // The ways the arrow keys move through the grid.
    enum Direction { Left, Right, Up, Down };
    Q_ENUM(Direction)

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
    [[nodiscard]] QString focusName() const;
    [[nodiscard]] QList<int> lights() const { return m_lights; }
    [[nodiscard]] SpreadPlaces* cards() { return &m_cards; }
    [[nodiscard]] QVariantList legend() const { return m_legend; }
    [[nodiscard]] QStringList relationTexts() const { return m_texts; }
    [[nodiscard]] TextLines* relations() { return &m_relations; }

    // The position an arrow key leads to from `position`, as the cards lie: Left and Right along its row, Up and Down
    // to the nearest card of the row above or below (so the line of four below 8 × 4 is reached from the grid and
    // back). `position` itself where nothing lies that way.
    Q_INVOKABLE [[nodiscard]] int neighbour(int position, SpreadLayout::Direction direction) const;

    // The light of a relation, None for the spread's fixed groups and the far rings, which would light every card.
    [[nodiscard]] static Light lightOf(Spread::Relation relation);
    Q_INVOKABLE [[nodiscard]] static QString lightLabel(SpreadLayout::Light light);

Q_SIGNALS:
    void readingChanged();
    // The spread, its cards or its significator changed; a note or an answer stored does not change the layout.
    void layoutChanged();
    void focusChanged();
    void legendChanged();

private:
    // Lights and words for the focus; newPlaces when the places themselves changed, not only the focus.
    void relate(bool newPlaces);

    std::optional<Reading> m_reading;
    std::optional<Spread::Kind> m_kind;
    QVariantList m_places;
    int m_defaultFocus = 0;
    int m_focus = 0;
    QList<int> m_lights;
    QStringList m_texts;
    QVariantList m_legend;
    SpreadPlaces m_cards;
    TextLines m_relations;
};
