series resonant circuit (AC, 1 MHz); every terminal x,y is node nx_y
VE1 n1_3 n1_1 AC 1 0
R1 n1_3 n3_3 10
L1 n3_3 n5_3 1e-4
C1 n5_3 n5_1 2.533e-10
VW1 n5_1 n1_1 DC 0
VG1 n1_1 0 DC 0
.control
set numdgt=12
ac lin 1 1e6 1e6
print all
quit
.endc
.end
