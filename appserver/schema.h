#pragma once

namespace appserver {

class Connection;

// Creates every table and index of an empty database.
void createSchema(Connection &db);
// The search index, for a database made before it existed; built from the stock table.
void addSearchIndex(Connection &db);
// Rebuilds a basket table of an older file so that its line numbers are never handed out twice.
void keepLineNumbersApart(Connection &db);

} // namespace appserver
