#pragma once

class QJSEngine;

// When the vault closes, takes what is left of its secrets out of the
// process: every thread's cached cipher key, and the views' JavaScript
// values (collected once the closed screens' views are gone).
void cleanUpSecretsWhenVaultCloses(QJSEngine *engine);
