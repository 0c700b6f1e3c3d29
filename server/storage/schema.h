#pragma once

class Database;

// Brings the database to the newest schema version; run at every start and
// before every administrative command. Fails on a database newer than this
// program.
void migrateSchema(Database &db);

int currentSchemaVersion();
