#include "vault/new_category_dialog.h"

NewCategoryDialog::NewCategoryDialog(SaveAction save, QObject *parent)
    : CategoryNameDialog(QString(), std::move(save), QStringLiteral("Error al añadir la categoría: "), parent)
{
}
