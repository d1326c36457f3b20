#pragma once
// The next charge-slip number, drawn from the one counter row.

#include <QString>

#include <cstdint>

namespace db {
class Connection;
}

// Advances the counter on CONNECTION (inside its transaction, or one of its
// own) and gives the slip's number: "C<n>AR", or for client "TQZWNK" "B<n>"
// (KIND 0, a charge) and "PK<n>" (a package).
QString DrawChargeSlipNumber(std::int16_t Kind, db::Connection &connection);
