#!/usr/bin/env python3
"""Writes the golden printouts of the fixture order 42 (receipt_*.bin, ticket_*.bin).

Composed here line by line from the layout of the receipt and the kitchen ticket, the
code-page table and the control codes, independently of the program's code. Run it from
this folder after a deliberate change of the layout, then compare the diff by eye.
"""

W = 42  # receipt width with CharCount 0


def pad_right(text, n):
    return text[:n].ljust(n)


def pad_left(text, n):
    return text.rjust(n)


def centre(text, n):
    return text[:n] if len(text) > n else " " * (n // 2 - len(text) // 2) + text


SHOP = ["Morzsa Bisztró", "1066 Budapest, Teréz körút 24.", "06-1-555-0100"]
NOTE = "Kapucsengő nem jó, telefonáljanak előtte"
BANNER = pad_right("Morzsa V17.0.1.503", 25) + "www.morzsa.hu"

# sor, item name, quantity, unit price, extra
LINES = [
    (1, "Sonkás-gombás pizza 32 cm", 2, 2601, "extra sajt, csípős"),
    (2, "Pizzadoboz", 2, 150, ""),
    (3, "Gulyásleves", 1, 1305, "csípős paprika külön"),
    (4, "Somlói galuska", 1, 1161, ""),
    (5, "Hideg meggyleves", 2, 1125, ""),
    (6, "Ásványvíz 0,5 l", 1, 390, ""),
    (7, "Akció 10%", 1, -1061, ""),
]


def receipt():
    out = ["", *(centre(s, W) for s in SHOP), ""]
    out += ["Ssz: 0007/2024.03.15", ""]
    out += [
        "Vevő   : Nagy Éva",
        "Cím    : 1056 Budapest, 05",
        " " * 9 + "Váci utca 47. 2/5",
        "Csengő : Nagy É.",
        "Cég    : Éva Kft.",
        "Telefon: 06-20-555-1234",
        "Kedv % : 10%",
        "",
        "Futár : F01",
        "Megj. : " + NOTE,
        "Beérkezett     : 2024.03.15 18:05",
        "Kért szállítás : 2024. 03. 15. 19:30:00",
        "Futárnak kiadva: 2024.03.15 19:10",
        "",
    ]
    for sor, name, db, ar, extra in LINES:
        out.append(f"{sor} " + pad_right(name, 16) + pad_left(str(db), 3) + pad_left(str(ar), 6) + ".-"
                   + pad_left(str(ar * db), 6) + ".-")
        if extra:
            out.append("   " + extra)
    total = sum(ar * db for _, _, db, ar, _ in LINES)
    out += ["", "  Összesen : " + pad_left(f"{total}.-Ft", 27)]
    out += ["", "", centre("Köszönjük, hogy nálunk vásárolt", W), ""]
    out += ["2024.03.15 18:06:30", BANNER] + [""] * 7
    return out


def ticket_profile_1():
    out = ["*** Konyha példánya", "Ssz: 00007/2024. 03. 15.", ""]
    out.append("Megj. : " + NOTE)  # 40 characters: no wrapping yet
    out += [
        "Rendelés ideje : 2024. 03. 15. 18:05:00",
        "Nyomtatás ideje: 2024.03.15. 18:06:30",
        "Kért szállítás : 2024. 03. 15. 19:30:00",
    ]
    # Lines 3, 4, 5 route to profile 1: soup, dessert, soup again (three groups).
    out += ["", "", "*** Leves", ""]
    out += [pad_right("Gulyásleves", 16) + pad_left("1", 15), "  csípős paprika külön"]
    out += ["", "", "*** Desszert", ""]
    out += [pad_right("Somlói galuska", 16) + pad_left("1", 15)]
    out += ["", "", "*** Leves", ""]
    out += [pad_right("Hideg meggyleves", 16) + pad_left("2", 15)]
    return out + [""] * 7


# Windows-1250 byte -> PC850, PC852, PC437
LETTERS = {
    0xC1: (0xB5, 0xB5, 0x8F), 0xC9: (0x90, 0x90, 0x90), 0xCD: (0xD6, 0xD6, 0x49),
    0xD3: (0xE0, 0xE0, 0x4F), 0xD5: (0x99, 0x8A, 0x4F), 0xD6: (0x99, 0x99, 0x4F),
    0xDA: (0xE9, 0xE9, 0x55), 0xDB: (0x9A, 0xEB, 0x55), 0xDC: (0x9A, 0x9A, 0x55),
    0xE1: (0xA0, 0xA0, 0xA0), 0xE9: (0x82, 0x82, 0x82), 0xED: (0xA1, 0xA1, 0xA1),
    0xF3: (0xA2, 0xA2, 0xA2), 0xF5: (0x94, 0x8B, 0x94), 0xF6: (0x94, 0x94, 0x94),
    0xFA: (0xA3, 0xA3, 0xA3), 0xFB: (0x81, 0xFB, 0x81), 0xFC: (0x81, 0x81, 0x81),
}
PC850, PC852, PC437 = 1, 2, 3


def convert(line, code_page):
    out = bytearray()
    for b in line.encode("cp1250"):
        if b in LETTERS:
            b = LETTERS[b][code_page - 1]
        elif code_page == PC852 and b < 0x20 and b not in (0x0D, 0x0A):
            b = 0x20
        out.append(b)
    return bytes(out)


def port_bytes(lines, header, trailer, code_page, extra_lines):
    body = lines + [" "] * extra_lines + ["."]
    data = header + b"\r\n"
    for line in body:
        data += convert(line, code_page) + b"\r\n"
    return data + trailer + b"\r\n"


def spooled_bytes(lines, header, trailer, code_page, extra_lines):
    body = lines + [" "] * extra_lines + ["."]
    return header + b"".join(convert(line, code_page) + b"\r\n" for line in body) + trailer


STAR_PC437 = bytes.fromhex("1b1d74011b4d0d0a")
STAR_CUT = bytes.fromhex("1b6430")
SAMSUNG = bytes.fromhex("1b401b20011b21010d0a")

# name, header, trailer (cutter), code page, extra lines
PROFILES = [
    ("star_pc437_cutter", STAR_PC437, STAR_CUT, PC437, 2),
    ("samsung_pc852", SAMSUNG, b"", PC852, 0),
    ("elzab_pc850", b"", b"", PC850, 1),
]

if __name__ == "__main__":
    for name, header, trailer, code_page, extra in PROFILES:
        with open(f"receipt_{name}.port.bin", "wb") as f:
            f.write(port_bytes(receipt(), header, trailer, code_page, extra))
        with open(f"ticket_{name}.port.bin", "wb") as f:
            f.write(port_bytes(ticket_profile_1(), header, trailer, code_page, extra))
    name, header, trailer, code_page, extra = PROFILES[0]
    with open(f"receipt_{name}.spooled.bin", "wb") as f:
        f.write(spooled_bytes(receipt(), header, trailer, code_page, extra))
