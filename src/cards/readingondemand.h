#pragma once

#include "reading.h"

#include <QByteArrayView>
#include <optional>

namespace ReadingJson {

// The readings of a journal read in one pass with simdjson's On-Demand reader, which builds no document of the whole
// file first: a quicker way to the same result for a journal as this app writes it. Nothing where it cannot vouch for
// that result (a document that is no strict JSON, a member named twice or unknown here, a string that starts with a
// byte order mark, or any element that does not decode): the caller then reads the document the full way, which
// decides. `capacity` is what may be read from `json.data()` on, at least simdjson's padding beyond the end.
[[nodiscard]] std::optional<QList<Reading>> decodeOnDemand(QByteArrayView json, qsizetype capacity);

// How many documents this process has handed from here to the full way. A journal as this app writes it never is; a
// test watches this so that a change sending every journal the slow way cannot pass unnoticed.
[[nodiscard]] quint64 refusedOnDemand();

}
