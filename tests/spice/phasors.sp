two sources with complex phasors (AC, 1 kHz); every terminal x,y is node nx_y
* 3+4j is 5 at 53.13010235415598 degrees; -2j is 2 at -90 degrees
VE1 n1_3 n1_1 AC 5 53.13010235415598
R1 n1_3 n3_3 47
L1 n3_3 n5_3 0.01
C1 n3_3 n3_1 2.2e-6
R2 n5_3 n5_1 22
R3 n5_3 n7_3 33
VE2 n7_3 n7_1 AC 2 -90
VW1 n1_1 n3_1 DC 0
VW2 n3_1 n5_1 DC 0
VW3 n5_1 n7_1 DC 0
VG1 n1_1 0 DC 0
.control
set numdgt=12
ac lin 1 1000 1000
print all
quit
.endc
.end
