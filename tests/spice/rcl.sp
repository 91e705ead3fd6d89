RC low-pass loaded by an RL branch (AC, 50 Hz); every terminal x,y is node nx_y
VE1 n1_3 n1_1 AC 10 0
R1 n1_3 n3_3 100
C1 n3_3 n3_1 1e-5
L1 n3_3 n5_3 0.5
R2 n5_3 n5_1 100
VW1 n1_1 n3_1 DC 0
VW2 n5_1 n3_1 DC 0
VG1 n1_1 0 DC 0
.control
set numdgt=12
ac lin 1 50 50
print all
quit
.endc
.end
