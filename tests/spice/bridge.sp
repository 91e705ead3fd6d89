unbalanced bridge fed by two sources (DC); every terminal x,y is node nx_y
VE1 n1_5 n1_1 DC 15
R1 n1_5 n3_5 100
R2 n3_5 n3_3 220
R3 n3_5 n5_5 150
R4 n5_5 n5_3 330
R5 n3_3 n5_3 470
R6 n3_3 n3_1 390
L1 n5_3 n5_1 0.2
R7 n5_3 n7_3 68
VE2 n7_3 n7_1 DC 5
VW1 n1_1 n3_1 DC 0
VW2 n3_1 n5_1 DC 0
VW3 n5_1 n7_1 DC 0
VG1 n3_1 0 DC 0
.control
set numdgt=12
op
print all
quit
.endc
.end
