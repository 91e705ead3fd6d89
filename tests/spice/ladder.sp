R-2R ladder of four stages (DC); every terminal x,y is node nx_y
VE1 n1_3 n1_1 DC 8
R1 n1_3 n3_3 1000
R2 n3_3 n3_1 2000
R3 n3_3 n5_3 1000
R4 n5_3 n5_1 2000
R5 n5_3 n7_3 1000
R6 n7_3 n7_1 2000
R7 n7_3 n9_3 1000
R8 n9_3 n9_1 2000
VW1 n1_1 n3_1 DC 0
VW2 n3_1 n5_1 DC 0
VW3 n5_1 n7_1 DC 0
VW4 n7_1 n9_1 DC 0
VG1 n1_1 0 DC 0
.control
set numdgt=12
op
print all
quit
.endc
.end
