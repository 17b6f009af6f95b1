/*
 * Turns carkod into 14 barcode digits and draws them with the zint library as Interleaved 2 of 5.
 * prev_ckt and picture are independent: prev_ckt yields the digits or nothing, and picture encodes
 * whatever digits it is given.
 */
#include "printing/Barcode.h"

#include <zint.h>

namespace barcode {

std::optional<QString> prev_ckt(const QString& carkod) {
    // The digit rule holds for 0 to 2147483647, in at most ten characters;
    // anything else gets no barcode.
    if (carkod.size() > 10)
        return std::nullopt;
    bool ok = false;
    // Trimming comes after the length test, so surrounding spaces still count toward the ten
    // characters. Values above 2147483647 fail toInt.
    const int v = carkod.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    const quint64 mask = (quint64(1) << 40) - 1;
    // n = (2^40 - 1) - v, which lies between 1097364144128 and 1099511627775. It therefore always
    // has 13 digits, and right(13) keeps exactly them.
    const quint64 n = (mask - quint64(qint64(v))) & mask;
    const QString digits = (QStringLiteral("00000") + QString::number(n)).right(13);
    int odd = 0, even = 0;
    for (int i = 0; i < 13; ++i)
        (i % 2 == 0 ? odd : even) += digits[i].digitValue();
    // Weights 3 and 1 alternate from the first digit. For v = 0 the digits 1099511627775 give 30 *
    // 3 + 30 = 120, so the check is (10 - 0) % 10 = 0 and the result is 10995116277750.
    const int check = (10 - (odd * 3 + even) % 10) % 10;
    return digits + QString::number(check);
}

QImage picture(const QString& digits) {
    zint_symbol* symbol = ZBarcode_Create();
    // If no symbol can be made, a null picture is returned.
    if (!symbol)
        return QImage();
    symbol->symbology = BARCODE_C25INTER;
    symbol->option_2 = 1;   // check digit
    symbol->scale = 1.0f;   // a narrow module of two pixels
    symbol->height = 25.0f; // 50 pixels
    symbol->show_hrt = 0;
    const QByteArray data = digits.toLatin1();
    QImage bars;
    if (ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                   int(data.size()), 0) < ZINT_ERROR) {
        bars = QImage(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB32);
        for (int y = 0; y < symbol->bitmap_height; ++y)
            for (int x = 0; x < symbol->bitmap_width; ++x) {
                const unsigned char* px = symbol->bitmap + 3 * (y * symbol->bitmap_width + x);
                bars.setPixel(x, y, qRgb(px[0], px[1], px[2]));
            }
    }
    ZBarcode_Delete(symbol);
    return bars;
}

} // namespace barcode
