/*
 * Holds a text as a list of lines for a QML view. setText() keeps the longest common leading and
 * trailing lines and reports the lines between them as changed rows plus removed or inserted ones.
 * append() extends the last line and adds a row for each further line.
 */
#include "paragraphmodel.h"

ParagraphModel::ParagraphModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ParagraphModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ParagraphModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == TextRole || role == Qt::DisplayRole)
        return m_lines.at(index.row());
    return {};
}

QHash<int, QByteArray> ParagraphModel::roleNames() const
{
    return { { TextRole, "line" } };
}

void ParagraphModel::setText(const QString& text)
{
    // Only the lines that differ change: when a streamed answer is replaced by its stored, trimmed form, the view
    // keeps every line item it already has.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    const auto before = m_lines.size();
    qsizetype prefix = 0;
    while (prefix < lines.size() && prefix < m_lines.size() && lines[prefix] == m_lines[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix is bounded by what the prefix left, so the two never overlap. Old [a,b,c,d] and
    // new [a,x,d] give a prefix of 1, a suffix of 1 and middles of 2 and 1: row 1 becomes x and
    // row 2 is removed.
    while (suffix < lines.size() - prefix && suffix < m_lines.size() - prefix
        && lines[lines.size() - 1 - suffix] == m_lines[m_lines.size() - 1 - suffix])
        ++suffix;
    const auto oldMiddle = m_lines.size() - prefix - suffix;
    const auto newMiddle = lines.size() - prefix - suffix;
    const auto common = std::min(oldMiddle, newMiddle);
    for (qsizetype i = 0; i < common; ++i)
        m_lines[prefix + i] = lines[prefix + i];
    if (common > 0)
        Q_EMIT dataChanged(index(int(prefix)), index(int(prefix + common - 1)), { TextRole });
    // At most one of these two branches runs, since common equals one of the two middles.
    if (oldMiddle > common) {
        beginRemoveRows({}, int(prefix + common), int(prefix + oldMiddle - 1));
        m_lines.remove(prefix + common, oldMiddle - common);
        endRemoveRows();
    } else if (newMiddle > common) {
        beginInsertRows({}, int(prefix + common), int(prefix + newMiddle - 1));
        for (qsizetype i = common; i < newMiddle; ++i)
            m_lines.insert(prefix + i, lines[prefix + i]);
        endInsertRows();
    }
    if (before != m_lines.size())
        Q_EMIT countChanged();
}

void ParagraphModel::append(const QString& piece)
{
    if (piece.isEmpty())
        return;
    const auto parts = piece.split(u'\n');
    // An empty model first gets an empty row, so there is a last line to extend. Appending
    // "c\nd\n" to ["ab"] gives ["abc", "d", ""].
    if (m_lines.isEmpty()) {
        beginInsertRows({}, 0, 0);
        m_lines.append(QString());
        endInsertRows();
    }
    m_lines.last() += parts.first();
    const auto last = index(int(m_lines.size()) - 1);
    Q_EMIT dataChanged(last, last, { TextRole });
    if (parts.size() > 1) {
        const auto first = int(m_lines.size());
        beginInsertRows({}, first, first + int(parts.size()) - 2);
        for (qsizetype i = 1; i < parts.size(); ++i)
            m_lines.append(parts.at(i));
        endInsertRows();
    }
    Q_EMIT countChanged();
}
