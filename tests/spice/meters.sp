divider with meters (DC); every terminal x,y is node nx_y
VE1 n1_2 n1_1 DC 10
VA1 n1_2 n2_2 DC 0
R1 n2_2 n3_2 470
R2 n3_2 n3_1 220
VW1 n3_1 n1_1 DC 0
C1 n3_2 n3_1 1e-6
* V1 has no resistance of its own: an ideal voltmeter, nothing to add
RV2 n2_2 n3_2 1e6
VG1 n1_1 0 DC 0
.control
set numdgt=12
op
print all
quit
.endc
.end
