CREATE TABLE beallit(
 beallit AUTOINC,
 vanbelep CHAR(1),
 toroljelszo CHAR(128),
 lehetstorno CHAR(1),
 nevujsor CHAR(1),
 vanakcio CHAR(1),
 ertektol INT,
 kedvcikkszam CHAR(10),
 akcszaz INT,
 vanemil CHAR(1),
 kuldoemil CHAR(50),
 kuldoemilnev CHAR(50),
 fogadoemil CHAR(50),
 fogadoemilnev CHAR(50),
 bevforg INT,
 berkoltseg INT,
PRIMARY KEY (beallit));
INSERT INTO beallit (beallit,vanbelep,toroljelszo,lehetstorno,nevujsor,vanakcio,vanemil)
VALUES (1,'N','rejtett','N','N','N','N');
CREATE TABLE cikkgyujto(
 cikkazon INT,
 gyujto INT,
 db FLOAT,
PRIMARY KEY (cikkazon,gyujto));
CREATE TABLE cikkszam(
 cikkszam CHAR(10),
 cikkszam_nev CHAR(30),
 tipus CHAR(10),
 ar INT,
 nyomtato INT,
 gongyoleg CHAR(10),
 vankedv CHAR(1),
 aktiv CHAR(1),
 cikkazon INT,
PRIMARY KEY (cikkszam));
CREATE INDEX idx_tipus ON cikkszam (tipus,cikkszam_nev);
CREATE INDEX idx_cikkszam_nev ON cikkszam (cikkszam_nev);
CREATE INDEX idx_ar ON cikkszam (ar);
CREATE INDEX idx_vankedv ON cikkszam (vankedv);
CREATE INDEX idx_aktiv ON cikkszam (aktiv);
INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv,cikkazon)
VALUES ('P1','Pizza ''Margherita''','PIZZA',1890,1,'I','I',1);
CREATE TABLE futar(
 futar CHAR(10),
 futar_nev CHAR(25),
 megjegyzes CHAR(40),
 torolve CHAR(1),
 irsz CHAR(5),
 ofutar CHAR(1),
 varos CHAR(25),
 cim CHAR(50),
 telefon CHAR(25),
 rendszam CHAR(10),
 beosztas CHAR(15),
PRIMARY KEY (futar));
CREATE TABLE futarszamol(
 futarszamol AUTOINC,
 futar CHAR(10),
 datum DATE,
 forgalom FLOAT,
 cimek INT,
 napidij FLOAT,
 cimpenz FLOAT,
 kiszallas FLOAT,
 jegy FLOAT,
 leadando FLOAT,
PRIMARY KEY (futarszamol));
CREATE TABLE gyujto(
 gyujto INT,
 gyujto_kod CHAR(15),
 gyujto_nev CHAR(42),
 kategoria INT,
 mert INT,
 afakulcs FLOAT,
 itj CHAR(20),
 db FLOAT,
 kelldb CHAR(1),
 torolve CHAR(1),
 ar FLOAT,
 ujdb FLOAT,
 minkeszlet FLOAT,
PRIMARY KEY (gyujto));
CREATE INDEX idx_gyujto_kod ON gyujto (gyujto_kod);
CREATE INDEX idx_gyujto_nev ON gyujto (gyujto_nev);
CREATE INDEX idx_minkeszlet ON gyujto (minkeszlet);
CREATE INDEX idx_db ON gyujto (db);
CREATE INDEX idx_ar ON gyujto (ar);
CREATE TABLE hetnapok(
 nap INT,
 nap_nev CHAR(25),
PRIMARY KEY (nap));
INSERT INTO hetnapok (nap,nap_nev)
VALUES (1,'Hétfõ');
INSERT INTO hetnapok (nap,nap_nev)
VALUES (2,'Kedd');
INSERT INTO hetnapok (nap,nap_nev)
VALUES (3,'Szerda');
INSERT INTO hetnapok (nap,nap_nev)
VALUES (4,'Csütörtök');
INSERT INTO hetnapok (nap,nap_nev)
VALUES (5,'Péntek');
INSERT INTO hetnapok (nap,nap_nev)
VALUES (6,'Szombat');
INSERT INTO hetnapok (nap,nap_nev)
VALUES (7,'Vasárnap');
CREATE TABLE irsz(
 id AUTOINC,
 irsz CHAR(5),
 varos CHAR(75),
PRIMARY KEY (id));
CREATE TABLE kassza(
 kassza AUTOINC,
 datum DATE,
 kasszatip INT,
 bevetel FLOAT,
 kiadas FLOAT,
 zaro FLOAT,
 szoveg CHAR(40),
PRIMARY KEY (kassza));
CREATE TABLE kasszatip(
 kasszatip AUTOINC,
 kasszatip_nev CHAR(25),
 bevet CHAR(1),
PRIMARY KEY (kasszatip));
CREATE INDEX idx_kasszatip_nev ON kasszatip (kasszatip_nev);
CREATE TABLE kategoria(
 kategoria INT,
 kategoria_nev CHAR(20),
PRIMARY KEY (kategoria));
CREATE INDEX idx_kategoria_nev ON kategoria (kategoria_nev);
CREATE TABLE mert(
 mert INT,
 mert_nev CHAR(20),
PRIMARY KEY (mert));
CREATE INDEX idx_mert_nev ON mert (mert_nev);
CREATE TABLE mozgas(
 mozgas INT,
 datum DATE,
 ugyfel CHAR(50),
 konyvelve CHAR(1),
 storno CHAR(1),
 prntip CHAR(1),
 mozgaz INT,
 ar FLOAT,
PRIMARY KEY (mozgas));
CREATE TABLE mozgas_sorok(
 mozgas INT,
 sor INT,
 gyujto INT,
 db FLOAT,
 ar FLOAT,
PRIMARY KEY (mozgas,sor));
CREATE TABLE osszegzo(
 osszegzo AUTOINC,
 blokk CHAR(10),
 tipus CHAR(20),
 crendel FLOAT,
 ossz FLOAT,
PRIMARY KEY (osszegzo));
CREATE TABLE pwd(
 felhasznalo CHAR(10),
 jelszo CHAR(128),
 sa BOOLEAN,
 forgvisszanez CHAR(1),
 nyomtathat CHAR(1),
 torzsadat CHAR(1),
PRIMARY KEY (felhasznalo));
CREATE TABLE rendeles(
 rendeles AUTOINC,
 ssz INT,
 datum DATE,
 ido TIME,
 ugyfel INT,
 futar CHAR(10),
 kiadva CHAR(1),
 dat_kiadva DATE,
 ido_kiadva TIME,
 dat_kiadni DATE,
 ido_kiadni TIME,
 ar FLOAT,
 storno CHAR(1),
 megjegyzes CHAR(40),
 kuldve CHAR(1),
 futarszamol INT,
 hetnapja INT,
 futelszamol CHAR(1),
PRIMARY KEY (rendeles));
CREATE INDEX ixrendelesdesc ON rendeles (rendeles);
INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,kiadva,ar,storno,futelszamol)
VALUES (1,1,'01/31/2024','18:05:00',1,'N',3780,'N','N');
CREATE TABLE rendeles_sor(
 rendeles INT,
 sor INT,
 cikkszam CHAR(10),
 cikkszam_nev CHAR(30),
 tipus CHAR(10),
 extra CHAR(50),
 ar INT,
 db INT,
 megjegyzes CHAR(40),
PRIMARY KEY (rendeles,sor));
INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db)
VALUES (1,1,'P1','Pizza','PIZZA',1890,2);
CREATE TABLE tulajdonos(
 tulajdonos CHAR(50),
 telefon CHAR(50),
 irsz CHAR(5),
 varos CHAR(25),
 cim CHAR(50),
PRIMARY KEY (tulajdonos));
CREATE TABLE ugyfel(
 ugyfel AUTOINC,
 ugyfel_nev CHAR(50),
 cimvaros CHAR(50),
 cim CHAR(50),
 kozterulet CHAR(25),
 hazszam CHAR(25),
 emeletajto CHAR(25),
 csengonev CHAR(50),
 telefon CHAR(50),
 tiltott BOOLEAN,
 ugyfelkod INT,
 torolve CHAR(1),
 mszam INT,
 mertek FLOAT,
 urendel DATE,
 megjegyzes CHAR(255),
 cegnev CHAR(35),
 irsz CHAR(5),
 kerulet CHAR(5),
 kedvezmeny INT,
PRIMARY KEY (ugyfel));
CREATE INDEX ixugyfel ON ugyfel (ugyfel_nev);
CREATE INDEX ixtelefon ON ugyfel (telefon);
CREATE INDEX ixkerulet ON ugyfel (kerulet);
CREATE INDEX ixcim ON ugyfel (cim);
CREATE INDEX ixkozterulet ON ugyfel (kozterulet);
CREATE INDEX ixhazszam ON ugyfel (hazszam);
CREATE INDEX ixemeletajto ON ugyfel (emeletajto);
CREATE INDEX ixcsengonev ON ugyfel (csengonev);
CREATE INDEX ixkedvezmeny ON ugyfel (kedvezmeny);
CREATE INDEX ixugyfelkod ON ugyfel (ugyfelkod);
CREATE INDEX idx_cegnev ON ugyfel (cegnev);
INSERT INTO ugyfel (ugyfel,ugyfel_nev,cimvaros,tiltott,ugyfelkod,torolve,mszam,mertek,urendel,kedvezmeny)
VALUES (1,'Kovács; Ödön','Gyõr',False,12,'N',3,4500.5,'01/31/2024',5);
INSERT INTO ugyfel (ugyfel,ugyfel_nev,tiltott,torolve,megjegyzes)
VALUES (2,'O''Brien',True,'N','csengõ: 2');
