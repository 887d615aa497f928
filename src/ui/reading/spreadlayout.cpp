/*
 * Turns a stored reading into a grid the screen can draw and move through. setReading derives the
 * spread kind and one place map per card, and relate computes each card's light, the relation
 * texts and the legend for the current focus. Both owned models receive the results: SpreadPlaces
 * is reset only when the places are new and otherwise gets range updates of its lights, and
 * TextLines is patched line by line. setFocus reruns only relate, and neighbour reads the row and
 * column stored in the places.
 */
#include "spreadlayout.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

QVariant SpreadLayout::reading() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

void SpreadLayout::setReading(const QVariant& value)
{
    std::optional<Reading> reading;
    // Anything but a Reading leaves reading empty, which clears the layout below.
    if (value.metaType() == QMetaType::fromType<Reading>())
        reading = value.value<Reading>();
    // The layout depends on the cards, the spread and the significator only: a note or an answer stored leaves the
    // grid and the focus as they are.
    const bool sameLayout = reading && m_reading && reading->cards == m_reading->cards
        && reading->spread == m_reading->spread && reading->significator == m_reading->significator;
    const bool had = m_reading.has_value();
    // The whole reading is compared, so a changed note still emits readingChanged even when
    // sameLayout holds.
    const bool changed = reading != m_reading;
    m_reading = std::move(reading);
    if (changed)
        Q_EMIT readingChanged();
    // Returns early when the layout inputs are unchanged, or when there was no reading before and
    // still is none, so the user's chosen focus survives an edit that does not touch the layout.
    if (sameLayout || (!had && !m_reading))
        return;
    m_kind = m_reading ? m_reading->laidSpread() : std::nullopt;
    // Three and Day1 spreads are not laid out as a grid here: laid becomes false and places stays
    // empty.
    if (m_kind == Spread::Kind::Three || m_kind == Spread::Kind::Day1)
        m_kind.reset();

    m_places.clear();
    m_defaultFocus = 0;
    if (m_kind) {
        const auto& cards = m_reading->cards;
        // Positions are 1-based: the card at position p is cards[p-1], and the cell supplies its
        // row, its column and whether it lies inside the grid.
        for (int position = 1; position <= cards.size(); ++position) {
            const auto cell = Spread::cell(*m_kind, position);
            m_places.append(QVariantMap { { u"position"_s, position }, { u"card"_s, int(cards[position - 1]) },
                { u"row"_s, cell.row }, { u"column"_s, cell.column }, { u"inGrid"_s, cell.inGrid },
                { u"name"_s, m_reading->placeName(position) } });
        }
        m_defaultFocus = m_reading->focusPosition();
    }
    // Every new layout starts again at the default focus, discarding any earlier choice.
    m_focus = m_defaultFocus;
    Q_EMIT layoutChanged();
    relate(true);
}

int SpreadLayout::rows() const
{
    // One extra row is added when some cards lie outside the grid: a kind with 4 grid rows and
    // outside cards reports 5.
    return m_kind ? Spread::rows(*m_kind) + (Spread::outsideGrid(*m_kind) > 0 ? 1 : 0) : 0;
}

int SpreadLayout::columns() const
{
    return m_kind ? Spread::columns(*m_kind) : 0;
}

void SpreadLayout::setFocus(int position)
{
    // Any position out of range, 0 included, means the default focus; with no places that default
    // is 0.
    if (position < 1 || position > m_places.size())
        position = m_defaultFocus;
    // An unchanged focus skips relate, so no signal is emitted.
    if (position == m_focus)
        return;
    m_focus = position;
    relate(false);
}

void SpreadLayout::relate(bool newPlaces)
{
    // Every card starts unlit; with no laid kind or a focus of 0, the lights stay all None and the
    // texts stay empty.
    m_lights = QList<int>(m_places.size(), None);
    m_texts.clear();
    if (m_kind && m_focus > 0) {
        const auto relations = m_reading->relations(m_focus);
        // rank holds the best light seen so far per card, and a smaller enum value wins. A card
        // that is both Touching (2) and Line (6) keeps Touching, whatever order the groups arrive
        // in.
        QList<int> rank(m_places.size(), std::numeric_limits<int>::max());
        for (const auto& group : relations.groups) {
            // Every group adds a line of text, including groups whose light is None.
            m_texts.append(Spread::describe(group, m_reading->cards));
            const auto light = lightOf(group.relation);
            if (light == None)
                continue;
            for (const auto position : group.positions) {
                if (position < 1 || position > m_lights.size())
                    continue;
                auto& at = rank[position - 1];
                if (int(light) < at) {
                    at = int(light);
                    m_lights[position - 1] = light;
                }
            }
        }
        // The focus card is set after all groups, so no relation can overwrite its light.
        m_lights[m_focus - 1] = Focus;
    }
    // Only what changed reaches the screen: the cards whose light changed, the lines whose words changed.
    if (newPlaces)
        m_cards.reset(m_places, m_lights);
    else
        m_cards.setLights(m_lights);
    m_relations.setLines(m_texts);

    QVariantList legend;
    // Only lights actually present are listed, in enum order from Touching to HouseChain, so Focus
    // and None never appear in the legend.
    for (int light = Touching; light <= HouseChain; ++light)
        if (m_lights.contains(light))
            legend.append(QVariantMap { { u"light"_s, light }, { u"label"_s, lightLabel(Light(light)) } });
    const bool legendChanges = legend != m_legend;
    m_legend = std::move(legend);
    // focusChanged is emitted on every run, while legendChanged is emitted only when the list of
    // kinds differs.
    Q_EMIT focusChanged();
    if (legendChanges)
        Q_EMIT legendChanged();
}

QString SpreadLayout::focusName() const
{
    return m_focus > 0 && m_focus <= m_places.size() ? m_places[m_focus - 1].toMap().value(u"name"_s).toString()
                                                     : QString();
}

int SpreadLayout::neighbour(int position, Direction direction) const
{
    // An unknown position goes nowhere and is returned unchanged.
    if (position < 1 || position > m_places.size())
        return position;
    const auto at = [this](int p) {
        const auto place = m_places[p - 1].toMap();
        return std::pair { place.value(u"row"_s).toInt(), place.value(u"column"_s).toInt() };
    };
    const auto [row, column] = at(position);
    const bool across = direction == Left || direction == Right;
    const int step = direction == Left || direction == Up ? -1 : 1;
    int best = position;
    int bestDistance = std::numeric_limits<int>::max();
    for (int p = 1; p <= m_places.size(); ++p) {
        const auto [r, c] = at(p);
        int distance = 0;
        if (across) {
            // Only the adjacent column in the same row qualifies, so a gap in the row stops the
            // movement.
            if (r != row || c != column + step)
                continue;
        } else {
            if (r != row + step)
                continue;
            // The nearest column, the left one of two as near.
            distance = 2 * std::abs(c - column) + (c > column ? 1 : 0);
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

SpreadLayout::Light SpreadLayout::lightOf(Spread::Relation relation)
{
    using R = Spread::Relation;
    switch (relation) {
    case R::Touching:
        return Touching;
    case R::KnightMove:
        return KnightMove;
    case R::DiagonalDown:
    case R::DiagonalUp:
        return Diagonal;
    case R::MirrorColumn:
    case R::MirrorRow:
    case R::MirrorCentre:
        return Mirror;
    case R::Left:
    case R::Right:
    case R::Above:
    case R::Below:
    case R::Row:
    case R::Column:
        return Line;
    case R::HouseChain:
        return HouseChain;
    // Any relation not named above gets None; relate then lights no card for it, but its text is
    // still listed.
    default:
        return None;
    }
}

QString SpreadLayout::lightLabel(Light light)
{
    switch (light) {
    case Focus:
        return tr("Im Blick");
    case Touching:
        return tr("berührt");
    case KnightMove:
        return tr("Rösselsprung");
    case Diagonal:
        return tr("Diagonalen");
    case Mirror:
        return tr("Spiegelung");
    case Line:
        return tr("Reihe und Spalte");
    case HouseChain:
        return tr("Häuserkette");
    case None:
        break;
    }
    return {};
}

int SpreadPlaces::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_places.size());
}

QVariant SpreadPlaces::data(const QModelIndex& index, int role) const
{
    // Only valid top-level indexes pass, which keeps this a flat list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto place = m_places[index.row()].toMap();
    switch (role) {
    case Position:
        return place.value(u"position"_s);
    case Number:
        return place.value(u"card"_s);
    case PlaceName:
        return place.value(u"name"_s);
    case Row:
        return place.value(u"row"_s);
    case Column:
        return place.value(u"column"_s);
    case InGrid:
        return place.value(u"inGrid"_s);
    case LightRole:
        // value() with a default makes a row without a light entry read as None.
        return m_lights.value(index.row(), SpreadLayout::None);
    default:
        return {};
    }
}

QHash<int, QByteArray> SpreadPlaces::roleNames() const
{
    return { { Position, "position" }, { Number, "number" }, { PlaceName, "placeName" }, { Row, "row" },
        { Column, "column" }, { InGrid, "inGrid" }, { LightRole, "light" } };
}

void SpreadPlaces::reset(const QVariantList& places, const QList<int>& lights)
{
    beginResetModel();
    m_places = places;
    m_lights = lights;
    endResetModel();
}

void SpreadPlaces::setLights(const QList<int>& lights)
{
    // A different length means the rows themselves changed, so a full reset keeps the places and
    // takes the new lights.
    if (lights.size() != m_lights.size()) {
        reset(m_places, lights);
        return;
    }
    // One signal for the range that changed: the view walks its items once per signal, not once per card.
    int first = -1;
    int last = -1;
    for (int row = 0; row < lights.size(); ++row) {
        if (lights[row] == m_lights[row])
            continue;
        if (first < 0)
            first = row;
        last = row;
    }
    // The new lights are stored before the signal, so a view reading data during dataChanged
    // already sees them.
    m_lights = lights;
    if (first >= 0)
        Q_EMIT dataChanged(index(first), index(last), { LightRole });
}

int TextLines::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant TextLines::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || role != Qt::DisplayRole)
        return {};
    return m_lines[index.row()];
}

QHash<int, QByteArray> TextLines::roleNames() const
{
    return { { Qt::DisplayRole, "line" } };
}

void TextLines::setLines(const QStringList& lines)
{
    // Only rows present in both lists are compared and replaced in place, keeping the view's items
    // for them.
    const auto kept = std::min(lines.size(), m_lines.size());
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype row = 0; row < kept; ++row) {
        if (lines[row] == m_lines[row])
            continue;
        if (first < 0)
            first = row;
        last = row;
        m_lines[row] = lines[row];
    }
    // The change signal goes out before any insert or removal, while the row count still matches
    // the old list.
    if (first >= 0)
        Q_EMIT dataChanged(index(int(first)), index(int(last)), { Qt::DisplayRole });
    if (lines.size() > m_lines.size()) {
        // With 3 old lines and 5 new ones, rows 3 and 4 are inserted; m_lines takes the whole new
        // list, whose first 3 rows already match.
        beginInsertRows({}, int(m_lines.size()), int(lines.size() - 1));
        m_lines = lines;
        endInsertRows();
    } else if (lines.size() < m_lines.size()) {
        // With 5 old lines and 3 new ones, rows 3 and 4 are removed.
        beginRemoveRows({}, int(lines.size()), int(m_lines.size() - 1));
        m_lines = lines;
        endRemoveRows();
    }
}
