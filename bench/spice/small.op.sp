small (op)
V1 n12 0 DC 10 AC 10
R1 n12 0 1000
.op
.end
