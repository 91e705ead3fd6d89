small (ac)
V1 n12 0 DC 10 AC 10
R1 n12 0 1000
.ac lin 1 1000 1000
.print ac vr(n12) vi(n12)
.end
