/*
 * Builds the about dialog. A 128-pixel picture sits beside the product name and version, in an
 * enlarged bold font, and the maker's text. A right-aligned OK button below accepts the dialog.
 * The base dialog receives the "frm_Nevjegy" name, centred placement and the Enter-key mode.
 */
#include "desk/tfrm_nevjegy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/core/settings.h"
#include "foundation/ui/morzsa_picture.h"

Tfrm_Nevjegy::Tfrm_Nevjegy(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Nevjegy"), Placement::Centered, EnterKey::Ok, parent)
{
    setWindowTitle(QStringLiteral("Névjegy"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgKep"));
    picture->setPixmap(MorzsaPicture(128));

    // "Morzsa" and the version on two lines.
    auto* product =
        new QLabel(QStringLiteral("Morzsa\r\nV17.0.1.503").replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    product->setObjectName(QStringLiteral("lblTermek"));
    QFont big = product->font();
    // The size is four points above the label's inherited font rather than a fixed size, so it
    // scales with the system font.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    product->setFont(big);
    auto* maker = new QLabel(MakerAddress(), this);
    maker->setObjectName(QStringLiteral("lblKeszito"));

    auto* text = new QVBoxLayout;
    text->addWidget(product);
    text->addWidget(maker);
    // The stretch keeps the name and maker text at the top of the column beside the picture,
    // however tall the picture makes the row.
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(text);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setOkButton(ok);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}
